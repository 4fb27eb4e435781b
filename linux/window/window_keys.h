// The window's keyboard: a key by its position, as SDL names it (USB usage
// codes) and as an X server does (evdev's codes plus 8), as the PC's keys,
// so that a key gives its PC scan code whatever the host's layout, and the
// few keys the machine keeps for itself. One table serves both.
#pragma once

#include <stdint.h>

#include <SDL2/SDL_keyboard.h> // its names only: the X window links no SDL

enum class WindowKeyAction {
    Nothing,          // a modifier alone, or a key the PC lacks
    Keystroke,        // into the keyboard buffer
    BreakKey,         // Ctrl+Pause
    Screenshot,       // Ctrl+F5
    ToggleFullScreen, // Alt+Enter
};

struct WindowKey {
    WindowKeyAction action;
    uint16_t keystroke;
};

WindowKey TranslateSdlKey(SDL_Scancode scancode, uint16_t modifiers);
// An X key event's keycode and state (its modifier mask).
WindowKey TranslateXKey(unsigned int keycode, unsigned int state);
