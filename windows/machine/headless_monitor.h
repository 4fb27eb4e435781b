// No monitor at all: nothing is shown, and the keyboard is standard input,
// each byte one keystroke; at the end of input every wait ends as though
// Enter were pressed, so a run with no input still finishes.
#pragma once

#include "windows/machine/monitor.h"

extern const Monitor HeadlessMonitor;
