// The emulated PC's screen drawn in the terminal that runs vgaview, and that
// terminal's keyboard as the PC's.
#pragma once

#include <string>

#include "linux/machine/monitor.h"
#include "linux/terminal/terminal_mode.h"

// Whether standard output is a terminal that can draw: TERM set, not dumb,
// with colours; if not, why not. A check alone: it sets nothing for the
// view, which chooses its colours as it opens.
bool TerminalCanDraw(std::string *cause);
// Takes over the terminal (alternate screen, cursor hidden, raw keyboard),
// asks it what it shows and draws in the mode asked for, or in the best it
// has for Automatic; null with the cause in error.
const Monitor *OpenTerminalMonitor(TerminalMode asked, std::string *error);
