// The emulated PC on Linux as a whole: the parts wired to the host, which
// monitor shows it, the settings it was started with, and the run of the one
// program on it. It defines the calls of pc/host_calls.h.
#pragma once

#include <stdint.h>

#include <string>

#include "desktop/exit_statuses.h"
#include "linux/machine/monitor.h"

// Every part as at power-on: text mode, blank screens, an empty keyboard
// buffer, no files open, the interrupt vectors at their defaults.
void PowerOnMachine();
// Powers on, takes the monitor and the folder for the captures (empty: none),
// and hooks the host's signals. Before each run: the program then starts on
// a PC just powered on, as DOS starts a .COM afresh, the monitor still open.
void StartMachine(const std::string &captureFolder, const Monitor *monitor);
// Runs the program to its end and returns its exit status, or
// CaptureFailedStatus (exit_statuses.h) where a capture asked for could not
// be written; closes the monitor and then tells those failures.
uint8_t RunMachine();
// The same, the monitor left open for another run: the captures' failures,
// a line each, in *captureFailures, to be told once the monitor is closed.
uint8_t RunMachineKeepingMonitor(std::string *captureFailures);
// After the last run: the monitor gives the host back what it took.
void CloseMachineMonitor();
// Whether the monitor has told MonitorClosedByPerson (monitor.h).
bool MachineMonitorClosedByPerson();
