// DOS console output, INT 21h AH=40h on handle 1: standard output, which is
// the host's standard output, written whole. Implements
// DosWriteStandardOutput of viewer/viewer_machine.h.
#include <errno.h>
#include <unistd.h>

#include "pc/host_calls.h"
#include "viewer/viewer_machine.h"

void DosWriteStandardOutput(const char *text, uint16_t length) {
    ServiceMachine();
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, text, length);
        if (written > 0) {
            text += written;
            length = static_cast<uint16_t>(length - written);
        } else if (written < 0 && errno == EINTR) {
            ServiceMachine();
        } else {
            return; // like DOS writing to a full disk: the program is not told
        }
    }
}
