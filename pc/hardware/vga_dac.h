// VGA DAC, the palette of 256 entries of three 6-bit levels.
//   3C8h  write: DAC write index; resets the red/green/blue step.
//   3C9h  write: the next level of the entry at the write index; after blue
//         the index moves on to the next entry (255 wraps to 0).
// Only the low 6 bits of each level are kept, as on the hardware.
#pragma once

#include <stdint.h>

#include "display/display_machine.h"

extern uint8_t DacPalette[256][3];
extern uint8_t DacWriteIndex;
extern uint8_t DacWriteStep; // 0 red, 1 green, 2 blue

// Every entry black, the write index at 0.
void PowerOnVgaDac();

void DacWriteIndexRegister(uint8_t index);
void DacWriteData(uint8_t level);
