// The DAC's colours as a host's screen takes them: each 6-bit level v as the
// 8-bit (v * 255 + 31) / 63, so 0 stays 0 and 63 becomes 255.
#pragma once

#include <stdint.h>

uint8_t DacLevelTo8Bit(uint8_t level);
// DAC entry's colour as 0xRRGGBB.
uint32_t DacEntryRgb(uint8_t entry);
