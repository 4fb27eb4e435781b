/*
 * Holds 64 KB of display bytes, so no 16-bit offset can fall outside it.
 */
#include "pc/hardware/vga_memory.h"

#include <string.h>

#include "display/display_machine.h"

uint8_t DisplayMemory[65536];

void StoreDisplayByte(uint16_t offset, uint8_t value) {
    DisplayMemory[offset] = value;
}

void PowerOnVgaMemory() {
    memset(DisplayMemory, 0, sizeof DisplayMemory);
}
