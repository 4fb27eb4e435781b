// The window's own icon, the package's (tools/make_icon draws both from the
// sample picture), built into the window modules so that a window run from
// the build tree has it too: WindowIconSize x WindowIconSize pixels,
// 0xAARRGGBB, row by row from the top.
#pragma once

#include <stdint.h>

extern const int WindowIconSize;
extern const uint32_t WindowIconPixels[];
