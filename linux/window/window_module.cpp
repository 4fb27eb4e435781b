#include "linux/window/window_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "desktop/quoted_name.h"
#include "linux/posix/environment.h"

namespace {
const char XModuleName[] = "vgaview-window.so";
const char SdlModuleName[] = "vgaview-window-sdl.so";

// Beside the executable in the build tree; installed, in VGAVIEW_MODULE_FOLDER
// relative to the executable's folder, so a tree copied or installed under any
// prefix keeps its window.
std::string ModulePath(const char *name) {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return name;
    }
    const std::string executable(path, static_cast<size_t>(length));
    const std::string folder = executable.substr(0, executable.rfind('/') + 1);
    const std::string beside = folder + name;
    if (access(beside.c_str(), F_OK) == 0) {
        return beside;
    }
    return folder + VGAVIEW_MODULE_FOLDER "/" + name;
}

const Monitor *Load(const char *name, const std::string &screenshotFolder, std::string *error) {
    const std::string path = ModulePath(name);
    // Lazily bound: a module and the libraries it needs load sooner.
    void *module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) {
        // dlerror() names the module as it was given: quoted, as every name is.
        const std::string said = dlerror();
        const std::string named = path + ": ";
        *error = said.compare(0, named.size(), named) == 0
                     ? QuotedName(path) + ": " + said.substr(named.size())
                     : said;
        return nullptr;
    }
    auto *open =
        reinterpret_cast<OpenWindowMonitorFunction *>(dlsym(module, OPEN_WINDOW_MONITOR_SYMBOL));
    if (open == nullptr) {
        *error = QuotedName(path) + ": no " OPEN_WINDOW_MONITOR_SYMBOL;
        dlclose(module);
        return nullptr;
    }
    char cause[256] = "";
    const Monitor *monitor = open(screenshotFolder.c_str(), cause, sizeof cause);
    if (monitor == nullptr) {
        *error = cause;
        dlclose(module);
    }
    return monitor;
}
} // namespace

// Xlib's window wherever an X server is named and SDL is not asked for; SDL's
// where there is none, or where the X server answers but Xlib's window cannot
// draw on it. A failure names the cause on the display the person set.
const Monitor *LoadWindowMonitor(const std::string &screenshotFolder, std::string *error) {
    if (EnvironmentSet("SDL_VIDEODRIVER") || !EnvironmentSet("DISPLAY")) {
        return Load(SdlModuleName, screenshotFolder, error);
    }
    const Monitor *monitor = Load(XModuleName, screenshotFolder, error);
    if (monitor != nullptr) {
        return monitor;
    }
    const bool noServer = error->compare(0, strlen(NO_X_SERVER_CAUSE), NO_X_SERVER_CAUSE) == 0;
    if (noServer && !EnvironmentSet("WAYLAND_DISPLAY")) {
        return nullptr;
    }
    std::string sdlCause;
    monitor = Load(SdlModuleName, screenshotFolder, &sdlCause);
    if (monitor == nullptr) {
        *error += "; SDL: " + sdlCause;
    }
    return monitor;
}
