/*
 * Reads the two environment variables and checks them before they are used, so an unusable value
 * is refused with a message naming both variable and value. The display is checked first, and a
 * failure there leaves the capture folder unread, so settings is complete only when the result is
 * true.
 */
#include "linux/machine_settings.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadMachineSettings(MachineSettings *settings, std::string *error) {
    const char *display = getenv("VGAVIEW_DISPLAY");
    // A variable set to nothing counts as unset. The names below match exactly, so "Window" is
    // refused.
    if (display == nullptr || *display == 0) {
        settings->display = DisplayKind::Automatic;
    } else if (strcmp(display, "window") == 0) {
        settings->display = DisplayKind::Window;
    } else if (strcmp(display, "terminal") == 0) {
        settings->display = DisplayKind::Terminal;
    } else if (strcmp(display, "none") == 0) {
        settings->display = DisplayKind::None;
    } else {
        *error = std::string("VGAVIEW_DISPLAY=") + display +
                 " is not a display (use: window, terminal or none)";
        return false;
    }

    const char *capture = getenv("VGAVIEW_CAPTURE");
    settings->captureFolder = capture != nullptr ? capture : "";
    if (!settings->captureFolder.empty()) {
        struct stat status;
        const char *problem = nullptr;
        // stat comes first so that a missing folder is reported in the system's own words.
        // Creating a file in a folder takes search permission as well as write permission, hence
        // both in the access check.
        if (stat(capture, &status) != 0) {
            problem = strerror(errno);
        } else if (!S_ISDIR(status.st_mode)) {
            problem = "not a folder";
        } else if (access(capture, W_OK | X_OK) != 0) {
            problem = strerror(errno);
        }
        if (problem != nullptr) {
            *error = std::string("VGAVIEW_CAPTURE=") + capture + ": " + problem;
            return false;
        }
    }
    return true;
}
