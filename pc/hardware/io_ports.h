// The I/O port space: writes that reach no modelled part are counted.
#pragma once

#include <stdint.h>

extern uint32_t IoPortWritesElsewhere;

void PowerOnIoPorts();
