/*
 * Fills the machine's settings from the command line and the environment, and checks them before
 * they are used. Display, terminal mode and capture folder are read in that order, and the first
 * that cannot be used ends the reading with a message naming its source and value. Settings read
 * before that one stay written in the caller's structure.
 */
#include "desktop/settings.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "desktop/quoted_name.h"

namespace {
// --terminal's names, in TerminalMode's order.
const char *const TerminalModeNames[] = {"auto", "kitty", "sixel", "blocks", "spaces"};

// False for a name that is none of TerminalModeNames.
bool ReadTerminalMode(const char *name, TerminalMode *mode) {
    for (size_t at = 0; at < sizeof TerminalModeNames / sizeof *TerminalModeNames; at++) {
        // The position found becomes the enum value, so "sixel" at 2 gives TerminalMode::Sixel; a
        // name added to one list needs the same place in the other.
        if (strcmp(name, TerminalModeNames[at]) == 0) {
            *mode = static_cast<TerminalMode>(at);
            return true;
        }
    }
    return false;
}

// The option's value if given, else the variable's; source names which.
const char *Setting(const char *option, const char *optionName, const char *variable,
                    std::string *source) {
    *source = option != nullptr ? optionName : variable;
    // Only null falls through to the environment: an option given as an empty string still hides
    // the variable, and then counts as unset.
    return option != nullptr ? option : getenv(variable);
}
} // namespace

bool ReadMachineSettings(const SettingOptions &options, MachineSettings *settings,
                         std::string *error) {
    const char *display =
        Setting(options.display, "--display", "VGAVIEW_DISPLAY", &settings->displaySource);
    if (display == nullptr || *display == 0) {
        settings->display = DisplayKind::Automatic;
    } else if (strcmp(display, "window") == 0) {
        settings->display = DisplayKind::Window;
    } else if (strcmp(display, "terminal") == 0) {
        settings->display = DisplayKind::Terminal;
    } else if (strcmp(display, "none") == 0) {
        settings->display = DisplayKind::None;
    } else {
        *error = settings->displaySource + "=" + QuotedName(display) +
                 " is not a display (use: window, terminal or none)";
        return false;
    }

    std::string terminalSource;
    const char *terminal =
        Setting(options.terminal, "--terminal", "VGAVIEW_TERMINAL", &terminalSource);
    // Unset or empty leaves terminalMode as the caller had it, whereas display is set back to
    // Automatic.
    if (terminal != nullptr && *terminal != 0 &&
        !ReadTerminalMode(terminal, &settings->terminalMode)) {
        *error = terminalSource + "=" + QuotedName(terminal) +
                 " is not a terminal mode (use: auto, kitty, sixel, blocks or spaces)";
        return false;
    }

    std::string captureSource;
    const char *capture = Setting(options.capture, "--capture", "VGAVIEW_CAPTURE", &captureSource);
    // Stored before the checks, so a refused folder is still in the settings when false is
    // returned.
    settings->captureFolder = capture != nullptr ? capture : "";
    if (!settings->captureFolder.empty()) {
        struct stat status;
        const char *problem = nullptr;
        // The mode bits are read only once stat has filled them in. Creating a file in a folder
        // takes both write and search permission, hence the two flags for access.
        if (stat(capture, &status) != 0) {
            problem = strerror(errno);
        } else if (!S_ISDIR(status.st_mode)) {
            problem = "not a folder";
        } else if (access(capture, W_OK | X_OK) != 0) {
            problem = strerror(errno);
        }
        if (problem != nullptr) {
            *error = captureSource + "=" + QuotedName(capture) + ": " + problem;
            return false;
        }
    }
    return true;
}
