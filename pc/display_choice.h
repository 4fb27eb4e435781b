// Which monitor the emulated PC gets: the one asked for in VGAVIEW_DISPLAY,
// or else a window where a graphical display can be opened, else the
// terminal when standard output is one, else none.
#pragma once

#include <string>

#include "pc/machine.h"
#include "pc/machine_settings.h"

// Null with a one-line message naming the cause and the accepted values
// when the display asked for cannot be used.
const Monitor *ChooseMonitor(const MachineSettings &settings, std::string *error);
