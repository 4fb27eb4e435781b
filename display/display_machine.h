// The video hardware that the display part drives, as plain functions.
// One implementation is linked in: pc/ (the emulated PC) or dos/ (real mode).
#pragma once

#include <stdint.h>

void BiosSetVideoMode(uint8_t mode);                   // INT 10h 00h
void WritePortByte(uint16_t port, uint8_t value);      // OUT DX, AL
void StoreDisplayByte(uint16_t offset, uint8_t value); // A000h:offset
