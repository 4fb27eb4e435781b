// The two interruptions, hooked by InstallBreakHandlers:
//   INT 1Bh   the BIOS calls it on Ctrl-Break from its keyboard interrupt:
//             OnBreakKey, which only takes note, then IRET
//   INT 23h   DOS calls it on a Ctrl-C it acts on: OnInterruption, which
//             ends the run
//   INT 21h 35h/25h get and set the vectors
// Both come with DS, ES and SS:ESP unknown, while compiled code wants CS = DS
// = ES = SS and a clear high half of ESP: the entries set them first.
#include "dos/break_vectors.h"

#include <stdint.h>

#include "dos/interrupt_vectors.h"
#include "viewer/viewer_machine.h"

// used: only the assembly below names them.
extern "C" {
__attribute__((used)) uint8_t BreakKeyStack[64];
__attribute__((used)) uint32_t InterruptedStack[2]; // ESP, then SS: as LSS reads it
void BreakKeyEntry();
void InterruptionEntry();
__attribute__((used)) void CallOnBreakKey() {
    OnBreakKey();
}
[[noreturn]] __attribute__((used)) void CallOnInterruption() {
    OnInterruption();
}
}

namespace {
uint32_t OriginalBreakVector;
}

asm(".text\n"
    "BreakKeyEntry:\n"
    "    pushal\n"
    "    pushw %ds\n"
    "    pushw %es\n"
    "    movw %cs, %ax\n"
    "    movw %ax, %ds\n"
    "    movw %ax, %es\n"
    "    movl %esp, InterruptedStack\n"
    "    movw %ss, InterruptedStack+4\n"
    "    movw %ax, %ss\n"
    "    movl $BreakKeyStack+64, %esp\n"
    "    cld\n"
    "    calll CallOnBreakKey\n"
    "    lssl InterruptedStack, %esp\n"
    "    popw %es\n"
    "    popw %ds\n"
    "    popal\n"
    "    iretw\n"
    // Never returns: the run's own stack is taken over from its top.
    "InterruptionEntry:\n"
    "    movw %cs, %ax\n"
    "    movw %ax, %ds\n"
    "    movw %ax, %es\n"
    "    movw %ax, %ss\n"
    "    movl $StackTop, %esp\n"
    "    cld\n"
    "    calll CallOnInterruption\n");

void InstallBreakHandlers() {
    OriginalBreakVector = GetInterruptVector(0x1B);
    SetInterruptVector(0x1B, ProgramVector(BreakKeyEntry));
    SetInterruptVector(0x23, ProgramVector(InterruptionEntry));
}

void RestoreBreakVector() {
    if (OriginalBreakVector != 0) {
        SetInterruptVector(0x1B, OriginalBreakVector);
    }
}
