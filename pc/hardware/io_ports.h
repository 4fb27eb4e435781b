// The I/O port space: writes that reach no modelled part are counted.
// Implements WritePortByte of display/display_machine.h.
#pragma once

#include <stdint.h>

extern uint32_t IoPortWritesElsewhere;

void PowerOnIoPorts();
