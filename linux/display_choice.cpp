/*
 * Picks the monitor for the emulated PC from the settings. A window or terminal asked for by name
 * either opens or gives null with a message, with no fallback. The automatic choice tries window,
 * then terminal, then headless, so it never gives null and leaves error untouched.
 */
#include "linux/display_choice.h"

#include <stdlib.h>

#include "linux/headless_monitor.h"
#include "linux/terminal/terminal_monitor.h"
#include "linux/window/window_module.h"

namespace {
const char AcceptedValues[] = " (use: window, terminal or none)";

// A variable that is set but empty counts as unset. True only means a display is named; opening it
// can still fail.
bool GraphicalDesktop() {
    const char *x11 = getenv("DISPLAY");
    const char *wayland = getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

std::string ScreenshotFolder(const MachineSettings &settings) {
    return settings.captureFolder.empty() ? "." : settings.captureFolder;
}
} // namespace

const Monitor *ChooseMonitor(const MachineSettings &settings, std::string *error) {
    std::string cause;
    switch (settings.display) {
    case DisplayKind::None:
        return &HeadlessMonitor;
    case DisplayKind::Window: {
        const Monitor *window = LoadWindowMonitor(ScreenshotFolder(settings), &cause);
        if (window == nullptr) {
            *error = "VGAVIEW_DISPLAY=window: no window can be opened: " + cause + AcceptedValues;
        }
        return window;
    }
    case DisplayKind::Terminal: {
        // The terminal is opened only after TerminalCanDraw agrees.
        const Monitor *terminal = TerminalCanDraw(&cause) ? OpenTerminalMonitor(&cause) : nullptr;
        if (terminal == nullptr) {
            *error = "VGAVIEW_DISPLAY=terminal: " + cause + AcceptedValues;
        }
        return terminal;
    }
    case DisplayKind::Automatic:
        break;
    }
    if (GraphicalDesktop()) {
        // A failure here falls through to the terminal, and its cause is not reported.
        const Monitor *window = LoadWindowMonitor(ScreenshotFolder(settings), &cause);
        if (window != nullptr) {
            return window;
        }
    }
    if (TerminalCanDraw(&cause)) {
        const Monitor *terminal = OpenTerminalMonitor(&cause);
        if (terminal != nullptr) {
            return terminal;
        }
    }
    return &HeadlessMonitor;
}
