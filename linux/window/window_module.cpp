#include "linux/window/window_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace {
std::string ModulePath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "vgaview-window.so";
    }
    std::string executable(path, static_cast<size_t>(length));
    return executable.substr(0, executable.rfind('/') + 1) + "vgaview-window.so";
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
