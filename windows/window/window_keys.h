// A key pressed in the window as the PC's keyboard has it: Windows gives
// each key's set-1 scan code, the BIOS's own, with a flag for the keys an
// enhanced keyboard added (the grey cursor block, keypad / and Enter).
#pragma once

#include <stdint.h>

#include "pc/bios/pc_keys.h"

enum class WindowKeyAction : uint8_t { Keystroke, BreakKey, Screenshot, ToggleFullScreen, Nothing };

struct WindowKey {
    WindowKeyAction action;
    uint16_t keystroke; // for Keystroke
};

// virtualKey and keyData as WM_KEYDOWN or WM_SYSKEYDOWN give them; the
// modifiers and Caps Lock as they stand.
WindowKey WindowKeyOf(unsigned virtualKey, long keyData, KeyModifiers modifiers, bool capsLock);
