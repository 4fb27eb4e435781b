// The rig's capture files, written through DOS.
#pragma once

#include <stdint.h>

// Creates (or empties) name; 0 when it cannot.
uint16_t CreateCaptureFile(const char *name);
void WriteFarBytes(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count);
void WriteNearBytes(uint16_t handle, const void *bytes, uint16_t count);
void CloseCaptureFile(uint16_t handle);

// The display memory of mode 13h (64,000 bytes at A000h) and the 256 DAC
// entries (768 six-bit levels, read through ports 3C7h and 3C9h).
void WriteGraphicsScreen(uint16_t handle);

// The BIOS's 8 x 8 font, 256 glyphs of 8 bytes, as INT 10h AX=1130h gives
// it: BH=03h the first 128, BH=04h the other 128.
void WriteBiosFont(uint16_t handle);
