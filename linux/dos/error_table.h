// How a host (POSIX) error becomes the DOS error code the program sees.
// Device errors come out as 150 + the critical-error number, as the program's
// INT 24h handler makes them on DOS (152 drive not ready, 161 read fault,
// 162 general failure).
#pragma once

#include <stdint.h>

enum class DosCall : uint8_t { Open, Read, Close };

// Never 0: every host error is some DOS failure.
uint16_t DosErrorFromHost(int hostError, DosCall call);
