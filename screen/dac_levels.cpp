/*
 * Turns 6-bit palette levels into packed 8-bit colour.
 */
#include "screen/dac_levels.h"

#include "pc/hardware/vga_dac.h"

uint8_t DacLevelTo8Bit(uint8_t level) {
    // Adding 31 rounds to nearest: 13 gives 53, not 52.
    return static_cast<uint8_t>(((level & 0x3F) * 255 + 31) / 63);
}

uint32_t DacEntryRgb(uint8_t entry) {
    return uint32_t{DacLevelTo8Bit(DacPalette[entry][0])} << 16 |
           uint32_t{DacLevelTo8Bit(DacPalette[entry][1])} << 8 |
           DacLevelTo8Bit(DacPalette[entry][2]);
}
