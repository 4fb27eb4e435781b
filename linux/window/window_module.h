// The window monitor lives in a module of its own, beside the executable in
// the build tree and in lib/vgaview/ of an installed tree, loaded only when a
// window is wanted: a run without one loads neither Xlib nor SDL. On an X
// server (DISPLAY set, XWayland included) it is vgaview-window.so, Xlib's
// window; elsewhere (a Wayland compositor alone, kmsdrm, any SDL_VIDEODRIVER
// the person sets) vgaview-window-sdl.so, SDL2's, which alone loads SDL.
#pragma once

#include <string>

#include "linux/machine/monitor.h"

// The entry point each module exports.
extern "C" typedef const Monitor *OpenWindowMonitorFunction(const char *screenshotFolder,
                                                            char *error, size_t errorSize);
#define OPEN_WINDOW_MONITOR_SYMBOL "VgaviewOpenWindowMonitor"

// How the X module's cause begins where no X server answers: only then is
// SDL's window not worth a try on the same display.
#define NO_X_SERVER_CAUSE "cannot open the X display"

// Loads the module for the display and opens the window; null with the
// cause in error.
const Monitor *LoadWindowMonitor(const std::string &screenshotFolder, std::string *error);
