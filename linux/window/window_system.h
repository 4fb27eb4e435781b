// What a window system does for the window monitor: Xlib's own window on an
// X server, SDL's everywhere else. The monitor keeps the pace, the screen,
// the keys and the held final screen in one place; a system only opens its
// window, draws the monitor's frame into it and hands on its events.
#pragma once

#include <stdint.h>

#include "linux/machine/monitor.h"
#include "linux/window/window_keys.h"

struct WindowSystem {
    // Hands each waiting event to WindowKeyDown, WindowCloseAsked or
    // WindowExposed; never blocks.
    void (*takeEvents)();
    // Blocks until an event may be waiting or wakeDescriptor is readable.
    void (*wait)(int wakeDescriptor);
    // Draws the frame, 320 x 200 colours 0xFFRRGGBB, 4:3 between bars of
    // colour bar, at the window's size.
    void (*draw)(const uint32_t *frame, uint32_t bar);
    void (*setTitle)(const char *title);
    void (*toggleFullScreen)();
    void (*hide)();
};

// The monitor over a window just opened, nothing drawn in it yet.
const Monitor *StartWindowMonitor(const WindowSystem *system, const char *screenshotFolder);

// What the system's events are to the monitor. repeat: the key is held and
// the window system repeats it.
void WindowKeyDown(WindowKey key, bool repeat);
// A click or a tap in the window (its main button): Enter, as on the page.
void WindowClicked();
void WindowCloseAsked();
// The window must be drawn again: exposed, resized, moved to another screen.
void WindowExposed();
