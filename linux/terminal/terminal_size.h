// The terminal's size as the kernel holds it, and the cells a picture in
// half blocks or spaces takes there.
#pragma once

#include <sys/ioctl.h>

#include "screen/screen_geometry.h"

// In cells, and in pixels where the terminal gave them (else 0); 80 x 24
// cells where the kernel says nothing.
winsize TerminalSize();
// The picture's cells, 4:3 in the terminal less `reservedRows` at its foot,
// at least one row left.
ScreenArea BlockCells(int reservedRows);
