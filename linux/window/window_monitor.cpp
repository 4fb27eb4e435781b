// The emulated PC's VGA monitor as an SDL2 window, with its keyboard.
// Mode 13h is shown 4:3 as a monitor shows it: the 320 x 200 screen is first
// scaled up sharp (nearest neighbour, a whole factor each way), then once
// smoothly to the window, so pixels stay crisp at any size. The bars around
// the picture are DAC entry 0, as a VGA's border (overscan) is.
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <string>

#include "linux/host_signals.h"
#include "linux/monitor.h"
#include "linux/screen_capture.h"
#include "linux/window/display_server.h"
#include "linux/window/sdl_keys.h"
#include "linux/window/window_module.h"
#include "linux/window/window_screenshot.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"
#include "screen/dac_levels.h"
#include "screen/screen_geometry.h"

namespace {
const long RefreshNanoseconds = 1000000000L / 70; // a VGA's vertical rate in mode 13h
const int WaitMilliseconds = 10;

SDL_Window *Window;
SDL_Renderer *Renderer;
SDL_Texture *Screen;    // 320 x 200, the DAC colours of display memory
SDL_Texture *Prescaled; // Screen scaled up by whole factors
int PrescaleX;
int PrescaleY;
std::string ScreenshotFolder;
bool WindowClosed;
bool PictureStale = true; // the window must be drawn again even if the screen is unchanged
long long LastRefresh;

// What the window shows now, to draw only when the screen changed.
uint8_t ShownMemory[VisibleDisplayBytes];
uint8_t ShownPalette[256][3];
uint8_t ShownMode;

long long Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

uint32_t DacColour(int entry) {
    return 0xFF000000u | DacEntryRgb(static_cast<uint8_t>(entry));
}

bool ScreenChanged() {
    return ShownMode != VideoMode || memcmp(ShownMemory, DisplayMemory, sizeof ShownMemory) != 0 ||
           memcmp(ShownPalette, DacPalette, sizeof ShownPalette) != 0;
}

void CopyScreenToTexture() {
    memcpy(ShownMemory, DisplayMemory, sizeof ShownMemory);
    memcpy(ShownPalette, DacPalette, sizeof ShownPalette);
    ShownMode = VideoMode;
    uint32_t colours[256];
    for (int entry = 0; entry < 256; entry++) {
        colours[entry] = DacColour(entry);
    }
    void *pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(Screen, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    for (int y = 0; y < DisplayHeight; y++) {
        uint32_t *line = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(pixels) + y * pitch);
        for (int x = 0; x < DisplayWidth; x++) {
            // Text mode is not drawn here: the program only passes through it.
            line[x] = VideoMode == GraphicsMode320x200 ? colours[ShownMemory[y * DisplayWidth + x]]
                                                       : colours[0];
        }
    }
    SDL_UnlockTexture(Screen);
}

bool PreparePrescaled(const ScreenArea &area) {
    const int x = WholePrescale(DisplayWidth, area.width);
    const int y = WholePrescale(DisplayHeight, area.height);
    if (Prescaled != nullptr && x == PrescaleX && y == PrescaleY) {
        return true;
    }
    if (Prescaled != nullptr) {
        SDL_DestroyTexture(Prescaled);
    }
    Prescaled = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  DisplayWidth * x, DisplayHeight * y);
    if (Prescaled == nullptr) {
        return false;
    }
    SDL_SetTextureScaleMode(Prescaled, SDL_ScaleModeLinear);
    PrescaleX = x;
    PrescaleY = y;
    return true;
}

void Present() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(Renderer, &width, &height);
    const ScreenArea area = FitFourByThree(width, height);
    const SDL_Rect target = {area.x, area.y, area.width, area.height};
    SDL_SetRenderDrawColor(Renderer, DacLevelTo8Bit(DacPalette[0][0]),
                           DacLevelTo8Bit(DacPalette[0][1]), DacLevelTo8Bit(DacPalette[0][2]), 255);
    if (PreparePrescaled(area)) {
        SDL_SetRenderTarget(Renderer, Prescaled);
        SDL_RenderCopy(Renderer, Screen, nullptr, nullptr);
        SDL_SetRenderTarget(Renderer, nullptr);
        SDL_RenderClear(Renderer);
        SDL_RenderCopy(Renderer, Prescaled, nullptr, &target);
    } else {
        SDL_RenderClear(Renderer); // no target textures: one scale, still 4:3
        SDL_RenderCopy(Renderer, Screen, nullptr, &target);
    }
    SDL_RenderPresent(Renderer);
    PictureStale = false;
}

void Refresh() {
    LastRefresh = Now();
    const bool changed = ScreenChanged();
    if (changed) {
        CopyScreenToTexture();
    }
    if (changed || PictureStale) {
        Present();
    }
}

void TakeScreenshot() {
    std::string names;
    std::string error;
    if (SaveWindowScreenshot(ScreenshotFolder, &names, &error)) {
        fprintf(stderr, "vgaview: screenshot %s\n", names.c_str());
    } else {
        fprintf(stderr, "vgaview: screenshot: %s\n", error.c_str());
    }
}

void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    PictureStale = true;
}

void KeyPressed(const SDL_KeyboardEvent &event) {
    const WindowKey key = TranslateSdlKey(event.keysym.scancode, event.keysym.mod);
    switch (key.action) {
    case WindowKeyAction::Keystroke:
        KeyboardBufferPut(key.keystroke); // held down, it repeats, as a PC key does
        break;
    case WindowKeyAction::BreakKey:
        if (event.repeat == 0) {
            PressBreakKey();
        }
        break;
    case WindowKeyAction::Screenshot:
        if (event.repeat == 0) {
            TakeScreenshot();
        }
        break;
    case WindowKeyAction::ToggleFullScreen:
        if (event.repeat == 0) {
            ToggleFullScreen();
        }
        break;
    case WindowKeyAction::Nothing:
        break;
    }
}

// SDL's waiting events, as the running machine takes them; while the final
// screen is held, true at the one that ends the hold (a keystroke, the break
// key, closing the window, the server gone).
bool TakeEvents(bool holding) {
    if (DisplayServerGone()) {
        if (!holding && !DisplayServerCutByInterruption() && !WindowClosed) {
            WindowClosed = true; // as the window closed: the person can no longer see it
            PressBreakKey();
        }
        return holding; // nothing more comes from it
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_KEYDOWN) {
            const WindowKey key = TranslateSdlKey(event.key.keysym.scancode, event.key.keysym.mod);
            const bool ends =
                key.action == WindowKeyAction::Keystroke || key.action == WindowKeyAction::BreakKey;
            if (holding && event.key.repeat != 0) {
                continue;
            }
            if (holding && ends) {
                return true;
            }
            KeyPressed(event.key); // the machine's own keys work in the hold too
        } else if (event.type == SDL_QUIT) {
            if (holding) {
                return true;
            }
            if (!WindowClosed) {
                WindowClosed = true; // the person is done: as the break key
                SDL_HideWindow(Window);
                PressBreakKey();
            }
        } else if (event.type == SDL_WINDOWEVENT) {
            PictureStale = true; // exposed, resized, moved to another screen
        }
    }
    return false;
}

void Service() {
    TakeEvents(false);
    if (Now() - LastRefresh >= RefreshNanoseconds) {
        Refresh();
    }
}

void Show() {
    TakeEvents(false);
    Refresh();
}

// SDL gives no descriptor to wait on, so wait on the signal pipe a short
// while, then look at SDL's events.
void WaitForInput() {
    pollfd wake = {HostSignalWakeDescriptor(), POLLIN, 0};
    if (poll(&wake, 1, WaitMilliseconds) > 0) {
        DrainHostSignalWake();
    }
    TakeEvents(false);
    if (PictureStale) {
        Refresh();
    }
}

// The final screen of a failed run, its title saying the status, until a
// key, closing the window, the break key or an interruption.
void HoldFinalScreen(uint8_t status) {
    char title[80];
    snprintf(title, sizeof title, "vgaview: ended with status %u (press a key or close)", status);
    SDL_SetWindowTitle(Window, title);
    Refresh();
    for (;;) {
        pollfd wake = {HostSignalWakeDescriptor(), POLLIN, 0};
        if (poll(&wake, 1, WaitMilliseconds) > 0) {
            DrainHostSignalWake();
        }
        if (TakeInterruptSignal() || TakeBreakSignal() || TakeEvents(true)) {
            return; // an interruption has cut the connection too
        }
        if (PictureStale) {
            Present();
        }
    }
}

// The window is not destroyed: that waits on the display server, which
// may not answer, and the program has ended. The server takes the window
// away with the connection as the process ends, which is next.
void Close() {
    // What the program left on the text screen ("^C") goes to the terminal
    // that started it, where the person is looking now.
    if (VideoMode == TextMode80x25 && isatty(STDOUT_FILENO)) {
        const std::string text = TextScreenAsText();
        fwrite(text.data(), 1, text.size(), stdout);
        fflush(stdout);
    }
}

const Monitor WindowMonitor = {"window", Service, Show, WaitForInput, HoldFinalScreen, Close};

bool Set(const char *name) {
    const char *value = getenv(name);
    return value != nullptr && *value != 0;
}

// Only a display a person sees: SDL would otherwise fall back to drawing
// off screen. SDL_VIDEODRIVER set by the person is taken as it is.
bool ChooseVideoDriver(char *error, size_t errorSize) {
    if (Set("SDL_VIDEODRIVER")) {
        return true;
    }
    const bool x11 = Set("DISPLAY");
    const bool wayland = Set("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        snprintf(error, errorSize, "no graphical display (DISPLAY and WAYLAND_DISPLAY are unset)");
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? (x11 ? "wayland,x11" : "wayland") : "x11");
    return true;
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
    ScreenshotFolder = screenshotFolder;
    if (!ChooseVideoDriver(error, errorSize)) {
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // SIGINT and SIGTERM stay the machine's
    // A 320 x 200 screen needs no GPU: starting an OpenGL driver cost some 80 ms
    // before the first picture, the software renderer under 1 ms. The
    // environment (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION) still rules.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Keys are taken as keys, never as text, so Xlib's input method needs no
    // compose table: parsing the locale's took 16 ms of SDL's start.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return Fail("cannot start SDL video", error, errorSize);
    }
    SDL_Rect desktop = {0, 0, 960, 720};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        SDL_GetDisplayBounds(0, &desktop);
    }
    const int scale = DefaultWindowScale(desktop.w, desktop.h);
    Window = SDL_CreateWindow("vgaview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              ShownWidth * scale, ShownHeight * scale, SDL_WINDOW_RESIZABLE);
    if (Window == nullptr) {
        return Fail("cannot open a window", error, errorSize);
    }
    SDL_SetWindowMinimumSize(Window, ShownWidth, ShownHeight);
    Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (Renderer == nullptr) {
        Renderer = SDL_CreateRenderer(Window, -1, 0);
    }
    if (Renderer == nullptr) {
        return Fail("cannot draw in the window", error, errorSize);
    }
    Screen = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               DisplayWidth, DisplayHeight);
    if (Screen == nullptr) {
        return Fail("cannot draw in the window", error, errorSize);
    }
    SDL_SetTextureScaleMode(Screen, SDL_ScaleModeNearest);
    ShownMode = 0xFF; // nothing shown yet
    WatchDisplayServer(Window);
    Refresh();
    return &WindowMonitor;
}
