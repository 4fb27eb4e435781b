// The DOS critical-error handler, INT 24h: every device error fails the call.
#pragma once

#include <stdint.h>

void InstallCriticalErrorHandler();
// The code a failed DOS call reports: 150 + n when the call failed on device
// error n, else the DOS error code as it is.
uint16_t FileErrorCode(uint16_t dosError);
