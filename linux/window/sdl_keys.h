// The window's keyboard: SDL's key positions (USB usage codes) as the PC's
// keys, so that a key gives its PC scan code whatever the host's layout, and
// the few keys the machine keeps for itself.
#pragma once

#include <stdint.h>

#include <SDL2/SDL_keyboard.h>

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
