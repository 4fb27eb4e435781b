#include "windows/monitor_choice.h"

#include <io.h>
#include <stdio.h>

#include "windows/machine/headless_monitor.h"
#include "windows/window/window_monitor.h"

const Monitor *ChooseMonitor(const MachineSettings &settings, const std::string &title,
                             std::string *error) {
    const std::string asked = settings.displaySource + "=";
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
    if (_isatty(_fileno(stdin))) {
        fprintf(stderr,
                "vgaview: no window (%s): running without one, press Enter to end the key "
                "wait\n",
                cause.c_str());
    }
    return &HeadlessMonitor;
}
