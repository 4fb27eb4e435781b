// How a Windows error (GetLastError's) becomes the DOS error code the
// program sees, as DOS's own codes are Windows' first ones. Device errors
// come out as 150 + the critical-error number, as the program's INT 24h
// handler makes them on DOS: Windows' errors 19 to 31 are the critical
// errors 0 to 12 in order (152 drive not ready, 161 read fault, 162 general
// failure).
#pragma once

#include <stdint.h>

enum class DosCall : uint8_t { Open, Read, Close };

// Never 0: every Windows error is some DOS failure.
uint16_t DosErrorFromWindows(unsigned long windowsError, DosCall call);
