// The video hardware that the display part drives, as plain functions.
// One implementation is linked in: the emulated PC (pc/, with its host in
// linux/ or web/) or the real one (dos/).
#pragma once

#include <stdint.h>

// Mode 13h: 320 x 200 pixels of 256 colours, a byte each, at A000h.
const uint8_t GraphicsMode320x200 = 0x13;
const uint16_t DisplayWidth = 320;
const uint16_t DisplayHeight = 200;
// The VGA DAC: the entry to write, then its red, green and blue levels.
const uint16_t DacWriteIndexPort = 0x3C8;
const uint16_t DacDataPort = 0x3C9;

void BiosSetVideoMode(uint8_t mode);                   // INT 10h 00h
void WritePortByte(uint16_t port, uint8_t value);      // OUT DX, AL
void StoreDisplayByte(uint16_t offset, uint8_t value); // A000h:offset
