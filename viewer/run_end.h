// Every way the run ends: normally, on a failure, or on an interruption.
#pragma once

#include <stdint.h>

#include "viewer/failure_report.h"

// Set by the break key; read only when the run ends.
extern volatile uint8_t BreakFlag;

// Ends with status, unless the break key was pressed: then the keyboard buffer
// is emptied, "^C" written at the cursor and the status is 255.
[[noreturn]] void EndRun(uint8_t status);
// Reports FileError at point (unless a break is pending) and ends with it.
[[noreturn]] void FailRun(TestPoint point);
