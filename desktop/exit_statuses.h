// The statuses vgaview ends with that are not the program's error codes.
#pragma once

#include <stdint.h>

// A wrong command line or setting, or a picture that cannot be decoded, so
// that nothing starts. Of several pictures, one that cannot be decoded is
// skipped, and where the others all ended with 0 the sequence ends with
// this: DOS's own 1 (invalid function) is never the program's.
const uint8_t RefusedStatus = 1;
// Where the program ended with 0 and a capture asked for could not be
// written: sysexits.h's EX_CANTCREAT, a code the program never ends with on
// this machine.
const uint8_t CaptureFailedStatus = 73;
// The program's status after the break key, and the run's after an interruption.
const uint8_t BreakOrInterruptionStatus = 255;
