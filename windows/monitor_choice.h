// Which monitor the emulated PC gets on Windows: the one asked for
// (--display or VGAVIEW_DISPLAY), or else a window, else none. There is no
// terminal view on Windows.
#pragma once

#include <string>

#include "desktop/settings.h"
#include "windows/machine/monitor.h"

// Null with a one-line message naming the cause when the display asked for
// cannot be used. title: the picture's name, for the window's title.
const Monitor *ChooseMonitor(const MachineSettings &settings, const std::string &title,
                             std::string *error);
