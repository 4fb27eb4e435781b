// DOS console output, INT 21h AH=40h on handle 1: standard output is the
// console, drawn on the PC's screen (pc/dos/console_device.h) as for a
// program typed at the prompt, and the same bytes go to the host's standard
// output (or where console.h sends it), written whole, for scripts and
// the terminal; a pipe whose reader has gone fails that write, as on DOS,
// and the run goes on. Implements DosWriteStandardOutput of
// viewer/viewer_machine.h.
#include "linux/dos/console.h"

#include <signal.h>
#include <unistd.h>

#include "linux/posix/write_whole.h"
#include "pc/dos/console_device.h"
#include "pc/host_calls.h"
#include "viewer/viewer_machine.h"

namespace {
volatile sig_atomic_t ConsoleOutput = STDOUT_FILENO;
} // namespace

void SendConsoleOutputTo(int descriptor) {
    ConsoleOutput = descriptor;
}

void DosWriteStandardOutput(const char *text, uint16_t length) {
    ServiceMachine();
    ConsoleWrite(text, length);
    // Like DOS writing to a full disk or a gone pipe: the program is not told.
    WriteWholeWithoutPipeSignal(ConsoleOutput, text, length, ServiceMachine);
}
