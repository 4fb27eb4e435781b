// The 8 x 8 character set that the BIOS draws text with in graphics modes:
// 256 glyphs of 8 rows, the leftmost pixel in bit 7. Made at build time from
// the free console font cp850-8x8 of Debian's console-data (GPL 2).
#pragma once

#include <stdint.h>

extern const uint8_t BiosFont8x8[256][8];
