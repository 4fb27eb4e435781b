// Interrupt vectors through DOS: INT 21h 35h (get) and 25h (set).
#pragma once

#include <stdint.h>

// segment << 16 | offset
uint32_t GetInterruptVector(uint8_t number);
void SetInterruptVector(uint8_t number, uint32_t vector);
// A handler of this program's segment.
uint32_t ProgramVector(void (*handler)());
