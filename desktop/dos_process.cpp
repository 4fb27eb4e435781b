#include "desktop/dos_process.h"

#include <setjmp.h>
#include <string.h>

#include "viewer/picture_file.h"
#include "viewer/run_end.h"
#include "viewer/viewer_machine.h"

namespace {
jmp_buf ProgramEnd;
uint8_t ExitStatus;

// A program loaded by DOS starts with its globals zero, as VGAVIEW.COM's own
// start-up code makes them: a second run is not the first one's sequel.
void ZeroProgramGlobals() {
    memset(RowBuffer, 0, sizeof RowBuffer);
    ImageFile = 0;
    FileError = 0;
    BreakFlag = 0;
}
} // namespace

uint8_t RunDosProgram(void (*program)()) {
    ZeroProgramGlobals();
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
