// A rectangle of the pixel image (DAC entries, pixel_layout.h) as one sixel
// image, each DAC entry its own colour register, so no colours are reduced.
// Drawn where the cursor is, over what is there: pixels outside the
// rectangle's last band are left as they are (background select 1).
#pragma once

#include <stdint.h>

#include <string>

#include "screen/screen_geometry.h"

// A register's level in percent for a DAC level (0 to 63), rounding back to it.
int SixelPercent(uint8_t level);
// Appends the sixel image of `area` of the image, with the registers of the
// entries it uses defined from `palette` (the DAC, 6-bit levels).
void EncodeSixel(const uint8_t *image, int imageWidth, const ScreenArea &area,
                 const uint8_t palette[256][3], std::string *out);
