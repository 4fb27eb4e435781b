// The upper 99 screen rows are drawn brighter: each channel raised by 64,
// saturating at 255.
#pragma once

#include <stdint.h>

// Screen rows 0 to 98 are the upper band, filled from the file's last 99 rows.
const uint16_t UpperBandRows = 99;

inline uint8_t BrightenChannel(uint8_t value) {
    return value < 191 ? static_cast<uint8_t>(value + 64) : 255;
}

// pixel points at blue, green, red in RowBuffer; brightened in place, red first.
inline void BrightenPixel(uint8_t *pixel) {
    pixel[2] = BrightenChannel(pixel[2]);
    pixel[1] = BrightenChannel(pixel[1]);
    pixel[0] = BrightenChannel(pixel[0]);
}
