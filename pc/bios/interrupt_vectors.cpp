/*
 * Two flags stand in for the hooked vectors: a raise calls the viewer's handler only while its
 * flag is set. Should the Ctrl-C handler return, or be unhooked, DosExit ends the program.
 */
#include "pc/bios/interrupt_vectors.h"

#include "viewer/viewer_machine.h"

bool BreakVectorHooked;
bool InterruptionVectorHooked;

namespace {
const uint8_t TerminatedByInterruption = 255;
} // namespace

void InstallBreakHandlers() {
    BreakVectorHooked = true;
    InterruptionVectorHooked = true;
}

void RaiseBreakInterrupt() {
    if (BreakVectorHooked) {
        OnBreakKey();
    }
}

void RaiseInterruptionInterrupt() {
    if (InterruptionVectorHooked) {
        OnInterruption();
    }
    DosExit(TerminatedByInterruption);
}

void PowerOnInterruptVectors() {
    BreakVectorHooked = false;
    InterruptionVectorHooked = false;
}
