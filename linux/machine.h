// The emulated PC on Linux as a whole: the parts wired to the host, which
// monitor shows it, the settings it was started with, and the run of the one
// program on it. It defines the calls of pc/host_calls.h.
#pragma once

#include <stdint.h>

#include "linux/machine_settings.h"
#include "linux/monitor.h"

// Every part as at power-on: text mode, blank screens, an empty keyboard
// buffer, no files open, the interrupt vectors at their defaults.
void PowerOnMachine();
// Powers on, takes the settings and the monitor, and hooks the host's signals.
void StartMachine(const MachineSettings &settings, const Monitor *monitor);
// Runs the program to its end and returns its exit status, or
// CaptureFailedStatus where the program ended with 0 and a capture asked for
// could not be written (sysexits.h's EX_CANTCREAT, a code the program never
// ends with on this machine).
const uint8_t CaptureFailedStatus = 73;
// The program's status after the break key, and the run's after an interruption.
const uint8_t BreakOrInterruptionStatus = 255;
uint8_t RunMachine();
