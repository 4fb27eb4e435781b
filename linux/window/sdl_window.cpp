// The window where there is no X server to make one with Xlib: SDL2's, on a
// Wayland compositor alone, kmsdrm, or whatever SDL_VIDEODRIVER names. No
// renderer: the frame is scaled by our own code straight into the window's
// surface, in the surface's own format where it is 32-bit 0xRRGGBB.
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <poll.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <string>
#include <vector>

#include "linux/posix/environment.h"
#include "linux/window/window_icon.h"
#include "linux/window/window_module.h"
#include "linux/window/window_system.h"
#include "linux/window/x_connection.h"
#include "screen/four_by_three_scale.h"
#include "screen/screen_geometry.h"

namespace {
// SDL gives no descriptor to wait on: wait on the signal pipe a short while.
const int WaitMilliseconds = 10;
const int BandRows = 48;

SDL_Window *TheWindow;
std::vector<uint32_t> Band; // for a surface of another format

void TakeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_KEYDOWN) {
            WindowKeyDown(TranslateSdlKey(event.key.keysym.scancode, event.key.keysym.mod),
                          event.key.repeat != 0);
        } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            WindowClicked(); // a tap too: SDL makes it a click
        } else if (event.type == SDL_QUIT) {
            WindowCloseAsked();
        } else if (event.type == SDL_WINDOWEVENT) {
            WindowExposed(); // exposed, resized, moved to another screen
        }
    }
}

void Wait(int wakeDescriptor) {
    pollfd wake = {wakeDescriptor, POLLIN, 0};
    poll(&wake, 1, WaitMilliseconds);
}

bool TakesFrameAsIs(const SDL_Surface *surface) {
    return surface->format->format == SDL_PIXELFORMAT_RGB888 ||
           surface->format->format == SDL_PIXELFORMAT_ARGB8888;
}

// The window's surface is memory never written before (2.7 MB at 960 x 720;
// shared with the server on X11), and the kernel's zeroing of each page at
// its first write cost 1.6 ms of the first frame's 2.1. Helpers fault it in
// from the window's opening to the first frame, a part each.
const int Prefaulters = 3;
pthread_t PrefaulterThreads[Prefaulters];
int PrefaultersRunning;

struct Pages {
    void *start;
    size_t bytes;
};
Pages PrefaulterPages[Prefaulters];

void *Prefault(void *pages) {
    const auto *part = static_cast<const Pages *>(pages);
    madvise(part->start, part->bytes, MADV_POPULATE_WRITE); // nothing lost where it fails
    return nullptr;
}

void StartPrefault() {
    const SDL_Surface *surface = SDL_GetWindowSurface(TheWindow);
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    if (surface == nullptr || page == 0) {
        return;
    }
    const auto start = reinterpret_cast<uintptr_t>(surface->pixels);
    const uintptr_t first = (start + page - 1) / page;
    const uintptr_t end = (start + static_cast<uintptr_t>(surface->pitch * surface->h)) / page;
    for (int i = 0; i < Prefaulters && end > first; i++) {
        const uintptr_t from = first + (end - first) * static_cast<uintptr_t>(i) / Prefaulters;
        const uintptr_t to = first + (end - first) * static_cast<uintptr_t>(i + 1) / Prefaulters;
        PrefaulterPages[i] = {reinterpret_cast<void *>(from * page), (to - from) * page};
        if (pthread_create(&PrefaulterThreads[PrefaultersRunning], nullptr, Prefault,
                           &PrefaulterPages[i]) == 0) {
            PrefaultersRunning++;
        }
    }
}

// Before SDL may free the surface, which only asking for it again does.
void AwaitPrefault() {
    for (; PrefaultersRunning > 0; PrefaultersRunning--) {
        pthread_join(PrefaulterThreads[PrefaultersRunning - 1], nullptr);
    }
}

void Draw(const uint32_t *frame, uint32_t bar) {
    AwaitPrefault();
    SDL_Surface *surface = SDL_GetWindowSurface(TheWindow);
    if (surface == nullptr || SDL_LockSurface(surface) != 0) {
        return;
    }
    auto *pixels = static_cast<uint8_t *>(surface->pixels);
    if (TakesFrameAsIs(surface) && surface->pitch % 4 == 0) {
        ScaleFourByThreeRows(frame, DisplayWidth, DisplayHeight, bar, surface->w, surface->h, 0,
                             surface->h, reinterpret_cast<uint32_t *>(pixels), surface->pitch / 4);
    } else {
        Band.resize(static_cast<size_t>(surface->w) * BandRows);
        for (int y = 0; y < surface->h; y += BandRows) {
            const int rows = surface->h - y < BandRows ? surface->h - y : BandRows;
            ScaleFourByThreeRows(frame, DisplayWidth, DisplayHeight, bar, surface->w, surface->h, y,
                                 rows, Band.data(), surface->w);
            SDL_ConvertPixels(surface->w, rows, SDL_PIXELFORMAT_ARGB8888, Band.data(),
                              surface->w * 4, surface->format->format, pixels + y * surface->pitch,
                              surface->pitch);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(TheWindow);
}

void SetTitle(const char *title) {
    SDL_SetWindowTitle(TheWindow, title);
}

void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(TheWindow) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(TheWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Hide() {
    SDL_HideWindow(TheWindow);
}

const WindowSystem SdlWindowSystem = {TakeEvents, Wait, Draw, SetTitle, ToggleFullScreen, Hide};

// Only a display a person sees: SDL would otherwise fall back to drawing
// off screen. SDL_VIDEODRIVER set by the person is taken as it is.
bool ChooseVideoDriver(char *error, size_t errorSize) {
    if (EnvironmentSet("SDL_VIDEODRIVER")) {
        return true;
    }
    const bool x11 = EnvironmentSet("DISPLAY");
    const bool wayland = EnvironmentSet("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        snprintf(error, errorSize, "no graphical display (DISPLAY and WAYLAND_DISPLAY are unset)");
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? (x11 ? "wayland,x11" : "wayland") : "x11");
    return true;
}

// Whether SDL tries its X11 driver first.
bool X11First() {
    const char *drivers = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return drivers != nullptr && strncmp(drivers, "x11", 3) == 0 &&
           (drivers[3] == 0 || drivers[3] == ',');
}

// SDL's X11 driver: the connection is watched as Xlib's own window's is.
void WatchSdlXConnection() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(TheWindow, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        WatchXConnection(info.info.x11.display);
    }
}

// SDL's X11 driver has a window surface of its own that needs no GPU:
// starting an OpenGL driver for it cost some 80 ms before the first picture.
// SDL2's Wayland and kmsdrm drivers have none and draw the surface through a
// renderer, which that setting turns off: there the surface would never come.
// The environment still rules.
void UseOwnFramebufferOnX11() {
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && strcmp(driver, "x11") == 0) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
}

void SetIcon() {
    SDL_Surface *icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t *>(WindowIconPixels), WindowIconSize, WindowIconSize, 32,
        WindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(TheWindow, icon); // SDL keeps a copy
        SDL_FreeSurface(icon);
    }
}

// On a compositor that wants clients to draw their own title bars (weston,
// GNOME), SDL's Wayland driver asks libdecor, which draws them with a plugin
// (Debian's libdecor-0-plugin-1-cairo). Without one it only says so on the
// terminal, twice, and draws nothing: then SDL is kept from libdecor, which
// changes nothing on the screen.
bool LibdecorHasPlugin() {
    std::string folder = EnvironmentSet("LIBDECOR_PLUGIN_DIR") ? getenv("LIBDECOR_PLUGIN_DIR") : "";
    if (folder.empty()) {
        void *libdecor = dlopen("libdecor-0.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (libdecor == nullptr) {
            return true; // no libdecor, nothing said
        }
        link_map *library = nullptr;
        if (dlinfo(libdecor, RTLD_DI_LINKMAP, &library) == 0) {
            const std::string path = library->l_name;
            folder = path.substr(0, path.rfind('/') + 1) + "libdecor/plugins-1";
        }
        dlclose(libdecor);
        if (folder.empty()) {
            return true; // where its plugins are is not known: left to it
        }
    }
    DIR *plugins = opendir(folder.c_str());
    bool found = false;
    while (const dirent *entry = plugins != nullptr ? readdir(plugins) : nullptr) {
        const size_t length = strlen(entry->d_name);
        found = found || (length > 3 && strcmp(entry->d_name + length - 3, ".so") == 0);
    }
    if (plugins != nullptr) {
        closedir(plugins);
    }
    return found;
}

const Monitor *Fail(const char *what, char *error, size_t errorSize) {
    snprintf(error, errorSize, "%s: %s", what, SDL_GetError());
    SDL_Quit();
    return nullptr;
}
} // namespace

extern "C" __attribute__((visibility("default"))) const Monitor *
VgaviewOpenWindowMonitor(const char *screenshotFolder, char *error, size_t errorSize) {
    [[maybe_unused]] OpenWindowMonitorFunction *checked = VgaviewOpenWindowMonitor;
    if (!ChooseVideoDriver(error, errorSize)) {
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // SIGINT and SIGTERM stay the machine's
    // Keys are taken as keys, never as text, so Xlib's input method needs no
    // compose table: parsing the locale's took 16 ms of SDL's start. Not for
    // Wayland's xkbcommon, which reports an empty one as an error.
    if (X11First()) {
        setenv("XCOMPOSEFILE", "/dev/null", 0);
    }
    // SDL always starts D-Bus (for the screen saver and input methods, which
    // a window of keys alone needs neither of); with no session bus named,
    // libdbus would start dbus-launch to find one, a millisecond or more.
    if (!EnvironmentSet("DBUS_SESSION_BUS_ADDRESS")) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    const char *drivers = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (drivers != nullptr && strstr(drivers, "wayland") != nullptr && !LibdecorHasPlugin()) {
        SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return Fail("cannot start SDL video", error, errorSize);
    }
    UseOwnFramebufferOnX11();
    SDL_Rect desktop = {0, 0, 960, 720};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        SDL_GetDisplayBounds(0, &desktop);
    }
    const int scale = DefaultWindowScale(desktop.w, desktop.h);
    TheWindow = SDL_CreateWindow("vgaview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 ShownWidth * scale, ShownHeight * scale, SDL_WINDOW_RESIZABLE);
    if (TheWindow == nullptr) {
        return Fail("cannot open a window", error, errorSize);
    }
    SDL_SetWindowMinimumSize(TheWindow, ShownWidth, ShownHeight);
    SetIcon();
    StartPrefault();
    WatchSdlXConnection();
    return StartWindowMonitor(&SdlWindowSystem, screenshotFolder);
}
