// DOS console output:
//   INT 21h AH=40h  write CX bytes from DS:DX to handle BX = 1, standard
//                   output, which may be redirected to a file
#include "dos/dos_call.h"
#include "viewer/viewer_machine.h"

void DosWriteStandardOutput(const char *text, uint16_t length) {
    uint16_t ax = 0x4000;
    CallDos(&ax, 1, length, NearAddress(text)); // a failed write is not reported, as on the PC
}
