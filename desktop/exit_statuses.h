// The statuses vgaview ends with that are not the program's error codes.
#pragma once

#include <stdint.h>

// Where the program ended with 0 and a capture asked for could not be
// written: sysexits.h's EX_CANTCREAT, a code the program never ends with on
// this machine.
const uint8_t CaptureFailedStatus = 73;
// The program's status after the break key, and the run's after an interruption.
const uint8_t BreakOrInterruptionStatus = 255;
