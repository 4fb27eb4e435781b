/*
 * Picks the monitor from the display setting. A display asked for by name is honoured or refused
 * with null and a message, while the automatic choice tries a window and falls back to the
 * headless monitor with a note on stderr. The monitors are static objects, so the caller does not
 * free them.
 */
#include "windows/monitor_choice.h"

#include <stdio.h>
#include <windows.h>

#include "windows/machine/headless_monitor.h"
#include "windows/win32/console.h"
#include "windows/window/window_monitor.h"

const Monitor *ChooseMonitor(const MachineSettings &settings, const std::string &title,
                             std::string *error) {
    const std::string asked = settings.displaySource + "=";
    // With no capture folder, the window's screenshots still have a place: the current directory.
    const std::string folder = settings.captureFolder.empty() ? "." : settings.captureFolder;
    std::string cause;
    switch (settings.display) {
    case DisplayKind::None:
        return &HeadlessMonitor;
    case DisplayKind::Terminal:
        *error = asked + "terminal: there is no terminal view on Windows (use: window or none)";
        return nullptr;
    case DisplayKind::Window: {
        const Monitor *window = OpenWindowMonitor(title, folder, &cause);
        if (window == nullptr) {
            *error = asked + "window: no window can be opened: " + cause;
        }
        return window;
    }
    case DisplayKind::Automatic:
        break;
    }
    const Monitor *window = OpenWindowMonitor(title, folder, &cause);
    if (window != nullptr) {
        return window;
    }
    // Nothing shows the screen: said, so a run that shows nothing is not
    // taken for one that showed the picture.
    fprintf(stderr,
            "vgaview: no display to show the picture on (no window: %s): running without one%s\n",
            cause.c_str(), IsConsole(STD_INPUT_HANDLE) ? ", press Enter to end the key wait" : "");
    return &HeadlessMonitor;
}
