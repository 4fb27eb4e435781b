// The BIOS's current video mode: INT 10h AH=0Fh.
#pragma once

#include <stdint.h>

uint8_t CurrentVideoMode();
