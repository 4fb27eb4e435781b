#include "viewer/run_end.h"

#include "viewer/picture_file.h"
#include "viewer/viewer_machine.h"

volatile uint8_t BreakFlag;

namespace {
const uint8_t InterruptedStatus = 255;
// In graphics modes the teletype gives bit 7 of the colour a meaning of its own
// (XOR on some BIOSes, the background on others): keep clear of it.
const uint8_t BreakTextColour = 0x0F;
} // namespace

void OnBreakKey() {
    BreakFlag = 1;
}

void OnInterruption() {
    EndRun(InterruptedStatus);
}

void EndRun(uint8_t status) {
    if (BreakFlag != 0) {
        BiosFlushKeyboard();
        for (const char *c = "^C\r\n"; *c != 0; c++) {
            BiosTeletype(*c, BreakTextColour);
        }
        DosExit(InterruptedStatus);
    }
    DosExit(status);
}

void FailRun(TestPoint point) {
    if (BreakFlag == 0) {
        WriteFailureReport(FileError, point);
    }
    EndRun(static_cast<uint8_t>(FileError));
}
