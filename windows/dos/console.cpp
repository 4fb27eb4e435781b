// DOS console output, INT 21h AH=40h on handle 1: standard output is the
// console, drawn on the PC's screen (pc/dos/console_device.h) as for a
// program typed at the prompt, and the same bytes go to the .exe's
// standard output, written whole, for scripts; a pipe whose reader has
// gone fails that write, as on DOS, and the run goes on. Implements
// DosWriteStandardOutput of viewer/viewer_machine.h.
#include <windows.h>

#include "pc/dos/console_device.h"
#include "pc/host_calls.h"
#include "viewer/viewer_machine.h"

void DosWriteStandardOutput(const char *text, uint16_t length) {
    ServiceMachine();
    ConsoleWrite(text, length);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    // Like DOS writing to a full disk or a gone pipe: the program is not told.
    for (uint16_t done = 0; done < length && output != nullptr && output != INVALID_HANDLE_VALUE;
         done = static_cast<uint16_t>(done + written)) {
        if (!WriteFile(output, text + done, length - done, &written, nullptr) || written == 0) {
            break;
        }
    }
}
