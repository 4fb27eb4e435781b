#include "linux/window/window_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace {
const char ModuleName[] = "vgaview-window.so";

// Beside the executable in the build tree; installed, in VGAVIEW_MODULE_FOLDER
// relative to the executable's folder, so a tree copied or installed under any
// prefix keeps its window.
std::string ModulePath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return ModuleName;
    }
    const std::string executable(path, static_cast<size_t>(length));
    const std::string folder = executable.substr(0, executable.rfind('/') + 1);
    const std::string beside = folder + ModuleName;
    if (access(beside.c_str(), F_OK) == 0) {
        return beside;
    }
    return folder + VGAVIEW_MODULE_FOLDER "/" + ModuleName;
}
} // namespace

const Monitor *LoadWindowMonitor(const std::string &screenshotFolder, std::string *error) {
    const std::string path = ModulePath();
    // Lazily bound: SDL and the 50-odd libraries it needs load some 2 ms sooner.
    void *module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) {
        *error = dlerror();
        return nullptr;
    }
    auto *open =
        reinterpret_cast<OpenWindowMonitorFunction *>(dlsym(module, OPEN_WINDOW_MONITOR_SYMBOL));
    if (open == nullptr) {
        *error = path + ": no " OPEN_WINDOW_MONITOR_SYMBOL;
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
