// The emulated PC on Windows as a whole: the parts wired to the host, which
// monitor shows it, and the run of the one program on it. It defines the
// calls of pc/host_calls.h.
#pragma once

#include <stdint.h>

#include <string>

#include "windows/machine/monitor.h"

// One run on a PC just powered on, as DOS starts a .COM afresh, with the
// monitor (left open for another run), the folder for the captures (empty:
// none) and the console's Ctrl+C and Ctrl+Break hooked: the program's exit
// status, or CaptureFailedStatus (desktop/exit_statuses.h) where a capture
// asked for could not be written, a line each in *captureFailures.
uint8_t RunProgramWith(const Monitor *monitor, const std::string &captureFolder,
                       std::string *captureFailures);
