// The emulated PC on Windows as a whole: the parts wired to the host, which
// monitor shows it, and the run of the one program on it. It defines the
// calls of pc/host_calls.h.
#pragma once

#include <stdint.h>

#include <string>

#include "windows/machine/monitor.h"

// Powers on, takes the monitor and the folder for the captures (empty:
// none), and hooks the console's Ctrl+C and Ctrl+Break.
void StartMachine(const std::string &captureFolder, const Monitor *monitor);
// Runs the program to its end and returns its exit status, or
// CaptureFailedStatus (desktop/exit_statuses.h) where a capture asked for
// could not be written.
uint8_t RunMachine();
