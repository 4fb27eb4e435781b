// Port output: OUT DX, AL; the display part writes the VGA DAC at 3C8h
// (write index) and 3C9h (data).
#include "display/display_machine.h"

void WritePortByte(uint16_t port, uint8_t value) {
    asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}
