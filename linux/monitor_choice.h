// Which monitor the emulated PC gets: the one asked for (--display or
// VGAVIEW_DISPLAY), or else a window where a graphical display can be
// opened, else the terminal when standard output is one, else none.
#pragma once

#include <string>

#include "desktop/settings.h"
#include "linux/machine/monitor.h"

// Null with a one-line message naming the cause and the accepted values
// when the display asked for cannot be used. Chosen for the person, it tells
// them on standard error, as soon as known (before the terminal view takes
// the screen), of a graphical display that could not be opened, and of a run
// without a display whose key wait then waits on the terminal's Enter.
const Monitor *ChooseMonitor(const MachineSettings &settings, std::string *error);
