// The window's icon, the Linux window's and the package's (tools/make_icon
// draws it from the sample picture, in the Linux build that drives this
// one): WindowIconSize x WindowIconSize pixels, 0xAARRGGBB, row by row from
// the top; a size of 0 where this build was given none.
#pragma once

#include <stdint.h>

extern const int WindowIconSize;
extern const uint32_t WindowIconPixels[];
