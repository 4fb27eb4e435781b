// DOS file services:
//   INT 21h AH=3Dh  open an existing file, AL = 2 (read and write): AX = handle
//   INT 21h AH=3Fh  read CX bytes from handle BX to DS:DX: AX = bytes read
//   INT 21h AH=3Eh  close handle BX
// Carry set: AX is the error code; a device error has become 150 + n
// through the critical-error handler.
#include "dos/critical_error.h"
#include "dos/dos_call.h"
#include "viewer/viewer_machine.h"

uint16_t DosOpenFile(const char *name, uint16_t *handle) {
    uint16_t ax = 0x3D02;
    if (CallDos(&ax, 0, 0, NearAddress(name))) {
        return FileErrorCode(ax);
    }
    *handle = ax;
    return 0;
}

uint16_t DosReadFile(uint16_t handle, uint8_t *buffer, uint16_t count, uint16_t *bytesRead) {
    uint16_t ax = 0x3F00;
    if (CallDos(&ax, handle, count, NearAddress(buffer))) {
        *bytesRead = 0;
        return FileErrorCode(ax);
    }
    *bytesRead = ax; // fewer than count: the file ended, which the caller judges
    return 0;
}

uint16_t DosCloseFile(uint16_t handle) {
    uint16_t ax = 0x3E00;
    return CallDos(&ax, handle, 0, 0) ? FileErrorCode(ax) : 0;
}
