// VGA display memory as mode 13h shows it: segment A000h, one byte a pixel,
// byte y * 320 + x for pixel (x, y); 64,000 bytes are on screen.
// Implements StoreDisplayByte of display/display_machine.h.
#pragma once

#include <stdint.h>

#include "display/display_machine.h"

const uint16_t VisibleDisplayBytes = DisplayWidth * DisplayHeight;

// The whole 64 KiB segment, so that any 16-bit offset is a store the program can make.
extern uint8_t DisplayMemory[65536];

void PowerOnVgaMemory();
