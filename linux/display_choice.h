// Which monitor the emulated PC gets: the one asked for in VGAVIEW_DISPLAY,
// or else a window where a graphical display can be opened, else the
// terminal when standard output is one, else none.
#pragma once

#include <string>

#include "linux/machine_settings.h"
#include "linux/monitor.h"

// Null with a one-line message naming the cause and the accepted values
// when the display asked for cannot be used.
const Monitor *ChooseMonitor(const MachineSettings &settings, std::string *error);
