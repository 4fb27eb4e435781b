// The window monitor lives in its own module, vgaview-window.so, beside the
// executable in the build tree and in lib/vgaview/ of an installed tree,
// loaded only when a window is wanted: a run without one never loads SDL.
#pragma once

#include <string>

#include "linux/monitor.h"

// The entry point the module exports.
extern "C" typedef const Monitor *OpenWindowMonitorFunction(const char *screenshotFolder,
                                                            char *error, size_t errorSize);
#define OPEN_WINDOW_MONITOR_SYMBOL "VgaviewOpenWindowMonitor"

// Loads the module and opens the window; null with the cause in error.
const Monitor *LoadWindowMonitor(const std::string &screenshotFolder, std::string *error);
