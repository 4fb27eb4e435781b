// The end of the run:
//   INT 21h AH=4Ch  terminate with exit status AL
// DOS restores the vectors 22h to 24h, but not 1Bh: put back first, or the
// next Ctrl-Break jumps into freed memory.
#include "dos/break_vectors.h"
#include "dos/dos_call.h"
#include "viewer/viewer_machine.h"

void DosExit(uint8_t status) {
    RestoreBreakVector();
    uint16_t ax = static_cast<uint16_t>(0x4C00 | status);
    CallDos(&ax, 0, 0, 0);
    __builtin_unreachable();
}
