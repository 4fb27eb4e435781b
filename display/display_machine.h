// The video hardware that the display part drives, as plain functions.
// One implementation is linked in: the emulated PC (pc/, with its host in
// linux/ or web/) or the real one (dos/).
#pragma once

#include <stdint.h>

void BiosSetVideoMode(uint8_t mode);                   // INT 10h 00h
void WritePortByte(uint16_t port, uint8_t value);      // OUT DX, AL
void StoreDisplayByte(uint16_t offset, uint8_t value); // A000h:offset
