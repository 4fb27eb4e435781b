// The emulated PC's VGA monitor as a window, with its keyboard, over either
// window system (window_system.h). The screen is drawn at a VGA's refresh
// pace and only when it changed or the window asks for it; the first frame
// is the program's own, never a blank one at open. Mode 13h is shown 4:3
// (screen/four_by_three_scale.h); the bars are DAC entry 0, as a VGA's
// border (overscan) is.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "linux/machine/screen_capture.h"
#include "linux/posix/monotonic_clock.h"
#include "linux/posix/signals.h"
#include "linux/window/window_screenshot.h"
#include "linux/window/window_system.h"
#include "linux/window/x_connection.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"
#include "screen/dac_levels.h"

namespace {
const uint16_t EnterKeystroke = 0x1C0D;
const uint16_t EscapeKeystroke = 0x011B;
const long RefreshNanoseconds = 1000000000L / 70; // a VGA's vertical rate in mode 13h

const WindowSystem *System;
std::string ScreenshotFolder;
std::string Title = "vgaview";
bool WindowClosed;
bool PictureStale; // the window must be drawn again even if the screen is unchanged
bool Holding;      // the final screen is held
bool HoldEnded;
bool AtKeyWait; // from the key wait's start until the program changes the screen
long long LastRefresh;

// What the window shows now, to draw only when the screen changed.
uint8_t ShownMemory[VisibleDisplayBytes];
uint8_t ShownPalette[256][3];
uint8_t ShownMode;
uint32_t Frame[VisibleDisplayBytes]; // ShownMemory's colours

uint32_t DacColour(int entry) {
    return 0xFF000000u | DacEntryRgb(static_cast<uint8_t>(entry));
}

bool ScreenChanged() {
    return ShownMode != VideoMode || memcmp(ShownMemory, DisplayMemory, sizeof ShownMemory) != 0 ||
           memcmp(ShownPalette, DacPalette, sizeof ShownPalette) != 0;
}

void TakeScreen() {
    memcpy(ShownMemory, DisplayMemory, sizeof ShownMemory);
    memcpy(ShownPalette, DacPalette, sizeof ShownPalette);
    ShownMode = VideoMode;
    uint32_t colours[256];
    for (int entry = 0; entry < 256; entry++) {
        colours[entry] = DacColour(entry);
    }
    for (uint32_t i = 0; i < VisibleDisplayBytes; i++) {
        // Text mode is not drawn here: the program only passes through it.
        Frame[i] = VideoMode == GraphicsMode320x200 ? colours[ShownMemory[i]] : colours[0];
    }
}

void Present() {
    System->draw(Frame, DacColour(0));
    PictureStale = false;
}

void Refresh() {
    LastRefresh = MonotonicNanoseconds();
    const bool changed = ScreenChanged();
    if (changed) {
        TakeScreen();
        AtKeyWait = false;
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

// The window's waiting events, as the running machine takes them; while the
// final screen is held, HoldEnded at the one that ends the hold (a keystroke,
// the break key, closing the window, the server gone).
void TakeEvents() {
    if (XServerGone()) {
        if (Holding) {
            HoldEnded = true;
        } else if (!XConnectionCutByInterruption() && !WindowClosed) {
            WindowClosed = true; // as the window closed: the person can no longer see it
            MonitorClosedByPerson();
            PressBreakKey();
        }
        return; // nothing more comes from it
    }
    System->takeEvents();
}

void WaitForEvents() {
    System->wait(HostSignalWakeDescriptor());
    DrainHostSignalWake();
}

void Service() {
    if (MonotonicNanoseconds() - LastRefresh >= RefreshNanoseconds) {
        TakeEvents();
        Refresh();
    }
}

// The program's screen first: the window's events, which cost SDL a dozen
// round trips at its first look, can wait for it.
void Show() {
    Refresh();
    AtKeyWait = true;
    TakeEvents();
    if (PictureStale) {
        Refresh();
    }
}

void WaitForInput() {
    WaitForEvents();
    TakeEvents();
    if (PictureStale) {
        Refresh();
    }
}

// The final screen of a failed run, its title saying the status, until a
// key, closing the window, the break key or an interruption.
void HoldFinalScreen(const char *why) {
    System->setTitle((Title + ": " + why + " (press a key or close)").c_str());
    Holding = true;
    Refresh();
    for (;;) {
        WaitForEvents();
        if (TakeInterruptSignal() || TakeBreakSignal()) {
            return; // an interruption has cut the connection too
        }
        TakeEvents();
        if (HoldEnded) {
            return;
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

void SetTitle(const char *title) {
    Title = title;
    System->setTitle(title);
}

const Monitor WindowMonitor = {"window",        Service, Show,    WaitForInput,
                               HoldFinalScreen, Close,   SetTitle};
} // namespace

const Monitor *StartWindowMonitor(const WindowSystem *system, const char *screenshotFolder) {
    System = system;
    ScreenshotFolder = screenshotFolder;
    ShownMode = 0xFF; // nothing shown yet
    LastRefresh = MonotonicNanoseconds();
    return &WindowMonitor;
}

void WindowKeyDown(WindowKey key, bool repeat) {
    const bool endsHold =
        key.action == WindowKeyAction::Keystroke || key.action == WindowKeyAction::BreakKey;
    if (Holding && repeat) {
        return;
    }
    if (Holding && endsHold) {
        HoldEnded = true;
        return;
    }
    switch (key.action) {
    case WindowKeyAction::Keystroke:
        KeyboardBufferPut(key.keystroke); // held down, it repeats, as a PC key does
        break;
    case WindowKeyAction::BreakKey:
        if (!repeat) {
            PressBreakKey();
        }
        break;
    case WindowKeyAction::Screenshot:
        if (!repeat) {
            TakeScreenshot();
        }
        break;
    case WindowKeyAction::ToggleFullScreen:
        if (!repeat) {
            System->toggleFullScreen();
            PictureStale = true;
        }
        break;
    case WindowKeyAction::Nothing:
        break;
    }
}

void WindowClicked() {
    WindowKeyDown({WindowKeyAction::Keystroke, EnterKeystroke}, false);
}

// The person has seen it: at the key wait, a key ends the wait and the run
// ends as the program ends it; while the program still draws, the run is
// interrupted, as Ctrl-C in a terminal does (no ^C drawn, status 255).
void WindowCloseAsked() {
    if (Holding) {
        HoldEnded = true;
    } else if (!WindowClosed) {
        WindowClosed = true;
        MonitorClosedByPerson(); // the person is done: no next picture
        System->hide();
        if (AtKeyWait) {
            KeyboardBufferPut(EscapeKeystroke);
        } else {
            InterruptFromHost();
        }
    }
}

void WindowExposed() {
    PictureStale = true;
}
