#include "linux/dos/process.h"

#include <setjmp.h>

#include "linux/dos/file_services.h"
#include "viewer/viewer_machine.h"

namespace {
jmp_buf ProgramEnd;
uint8_t ExitStatus;
} // namespace

uint8_t RunDosProgram(void (*program)()) {
    if (setjmp(ProgramEnd) == 0) {
        program();
    }
    return ExitStatus;
}

void DosExit(uint8_t status) {
    DosCloseAllFiles();
    ExitStatus = status;
    // The program's frames hold nothing to destroy: plain procedures over globals.
    longjmp(ProgramEnd, 1);
}
