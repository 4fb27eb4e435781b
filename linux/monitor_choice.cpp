/*
 * Turns the display setting into a monitor ready to run with. A display asked for by name is the
 * only one tried, and its failure gives null with an error. Automatic tries a window, then the
 * terminal, and ends with the headless monitor, so it never gives null. Attempts share one cause
 * string, which has to be quoted before the next attempt can overwrite it.
 */
#include "linux/monitor_choice.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "desktop/quoted_name.h"
#include "linux/machine/headless_monitor.h"
#include "linux/posix/environment.h"
#include "linux/terminal/terminal_monitor.h"
#include "linux/window/window_module.h"

namespace {
bool GraphicalDesktop() {
    return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY");
}

// The display a window would open on, as the person set it, to name it
// when it cannot be opened.
std::string DisplayNamed() {
    std::string named;
    // With both variables set, the two are joined by " or ", Wayland's first.
    for (const char *name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (EnvironmentSet(name)) {
            named +=
                std::string(named.empty() ? "" : " or ") + name + "=" + QuotedName(getenv(name));
        }
    }
    return named;
}

void Notice(const std::string &line) {
    fprintf(stderr, "vgaview: %s\n", line.c_str());
}

// An empty capture folder means no captures of the run, but a window's screenshots still need a
// place, so they go to the current folder.
std::string ScreenshotFolder(const MachineSettings &settings) {
    return settings.captureFolder.empty() ? "." : settings.captureFolder;
}
} // namespace

const Monitor *ChooseMonitor(const MachineSettings &settings, std::string *error) {
    const std::string asked = settings.displaySource + "=";
    std::string cause;
    switch (settings.display) {
    case DisplayKind::None:
        return &HeadlessMonitor;
    case DisplayKind::Window: {
        const Monitor *window = LoadWindowMonitor(ScreenshotFolder(settings), &cause);
        if (window == nullptr) {
            // With neither display variable set there is nothing to name, and the message goes
            // straight on to the cause.
            const std::string where = GraphicalDesktop() ? " on " + DisplayNamed() : "";
            *error = asked + "window: no window can be opened" + where + ": " + cause;
        }
        return window;
    }
    case DisplayKind::Terminal: {
        // The terminal is opened only if TerminalCanDraw agrees; a refusal by either step ends in
        // the same message.
        const Monitor *terminal =
            TerminalCanDraw(&cause) ? OpenTerminalMonitor(settings.terminalMode, &cause) : nullptr;
        if (terminal == nullptr) {
            *error = asked + "terminal: " + cause;
        }
        return terminal;
    }
    case DisplayKind::Automatic:
        break;
    }
    // Stands if no window was tried. After a failed try it becomes "no window", because the notice
    // before it has already given the full cause.
    std::string windowCause = "no graphical display";
    if (GraphicalDesktop()) {
        const Monitor *window = LoadWindowMonitor(ScreenshotFolder(settings), &cause);
        if (window != nullptr) {
            return window;
        }
        Notice("no window on " + DisplayNamed() + ": " + cause);
        windowCause = "no window";
    }
    if (TerminalCanDraw(&cause)) {
        const Monitor *terminal = OpenTerminalMonitor(settings.terminalMode, &cause);
        if (terminal != nullptr) {
            return terminal;
        }
    }
    // Nothing shows the screen: said, so a run that shows nothing is not
    // taken for one that showed the picture.
    Notice("no display to show the picture on (" + windowCause + "; the terminal: " + cause +
           "): running without one" +
           (isatty(STDIN_FILENO) ? ", press Enter to end the key wait" : ""));
    return &HeadlessMonitor;
}
