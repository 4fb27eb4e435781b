// The critical-error handler:
//   INT 24h       DOS calls it on a device error, the error number n in the
//                 low byte of DI; AL = 3 answers "fail" (DOS 3.1 and later),
//                 so DOS asks no abort, retry or ignore question
//   INT 21h 25h   sets the vector; DOS restores INT 24h itself at the end
// The failed call then returns error 83 (fail on INT 24h), reported as 150 + n.
#include "dos/critical_error.h"

#include "dos/interrupt_vectors.h"

extern "C" {
__attribute__((used)) volatile uint16_t DeviceErrorNumber; // DI as INT 24h found it
void CriticalErrorEntry();
}

// Runs on DOS's stack with DS unknown: only a CS store, nothing compiled.
asm(".text\n"
    "CriticalErrorEntry:\n"
    "    movw %di, %cs:DeviceErrorNumber\n"
    "    movb $3, %al\n"
    "    iretw\n");

namespace {
const uint16_t FailedOnCriticalError = 83;
const uint16_t DeviceErrorBase = 150;
} // namespace

void InstallCriticalErrorHandler() {
    SetInterruptVector(0x24, ProgramVector(CriticalErrorEntry));
}

uint16_t FileErrorCode(uint16_t dosError) {
    if (dosError == FailedOnCriticalError) {
        return static_cast<uint16_t>(DeviceErrorBase + (DeviceErrorNumber & 0xFF));
    }
    return dosError;
}
