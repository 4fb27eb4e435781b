// DOS console output, INT 21h AH=40h on handle 1: standard output is the
// console, drawn on the PC's screen (pc/dos/console_device.h) as for a
// program typed at the prompt, and the same bytes go to the host's standard
// output, written whole, for scripts and the terminal; a pipe whose reader
// has gone fails that write, as on DOS, and the run goes on. Implements
// DosWriteStandardOutput of viewer/viewer_machine.h.
#include <errno.h>
#include <unistd.h>

#include "linux/host_signals.h"
#include "pc/dos/console_device.h"
#include "pc/host_calls.h"
#include "viewer/viewer_machine.h"

void DosWriteStandardOutput(const char *text, uint16_t length) {
    ServiceMachine();
    ConsoleWrite(text, length);
    while (length > 0) {
        const ssize_t written = WriteWithoutPipeSignal(STDOUT_FILENO, text, length);
        if (written > 0) {
            text += written;
            length = static_cast<uint16_t>(length - written);
        } else if (written < 0 && errno == EINTR) {
            ServiceMachine();
        } else {
            return; // like DOS writing to a full disk or a gone pipe: the program is not told
        }
    }
}
