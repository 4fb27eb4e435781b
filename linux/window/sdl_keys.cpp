#include "linux/window/sdl_keys.h"

#include "pc/bios/pc_keys.h"

namespace {
enum class KeyGroup { Typing, Function, Cursor, Keypad };

struct KeyPosition {
    SDL_Scancode scancode;
    KeyGroup group;
    uint8_t code;      // scan code, or F-key number
    uint8_t character; // for the keypad, NumLock taken as on
};

const KeyPosition KeyPositions[] = {
    {SDL_SCANCODE_ESCAPE, KeyGroup::Typing, 0x01, 0},
    {SDL_SCANCODE_1, KeyGroup::Typing, 0x02, 0},
    {SDL_SCANCODE_2, KeyGroup::Typing, 0x03, 0},
    {SDL_SCANCODE_3, KeyGroup::Typing, 0x04, 0},
    {SDL_SCANCODE_4, KeyGroup::Typing, 0x05, 0},
    {SDL_SCANCODE_5, KeyGroup::Typing, 0x06, 0},
    {SDL_SCANCODE_6, KeyGroup::Typing, 0x07, 0},
    {SDL_SCANCODE_7, KeyGroup::Typing, 0x08, 0},
    {SDL_SCANCODE_8, KeyGroup::Typing, 0x09, 0},
    {SDL_SCANCODE_9, KeyGroup::Typing, 0x0A, 0},
    {SDL_SCANCODE_0, KeyGroup::Typing, 0x0B, 0},
    {SDL_SCANCODE_MINUS, KeyGroup::Typing, 0x0C, 0},
    {SDL_SCANCODE_EQUALS, KeyGroup::Typing, 0x0D, 0},
    {SDL_SCANCODE_BACKSPACE, KeyGroup::Typing, 0x0E, 0},
    {SDL_SCANCODE_TAB, KeyGroup::Typing, 0x0F, 0},
    {SDL_SCANCODE_Q, KeyGroup::Typing, 0x10, 0},
    {SDL_SCANCODE_W, KeyGroup::Typing, 0x11, 0},
    {SDL_SCANCODE_E, KeyGroup::Typing, 0x12, 0},
    {SDL_SCANCODE_R, KeyGroup::Typing, 0x13, 0},
    {SDL_SCANCODE_T, KeyGroup::Typing, 0x14, 0},
    {SDL_SCANCODE_Y, KeyGroup::Typing, 0x15, 0},
    {SDL_SCANCODE_U, KeyGroup::Typing, 0x16, 0},
    {SDL_SCANCODE_I, KeyGroup::Typing, 0x17, 0},
    {SDL_SCANCODE_O, KeyGroup::Typing, 0x18, 0},
    {SDL_SCANCODE_P, KeyGroup::Typing, 0x19, 0},
    {SDL_SCANCODE_LEFTBRACKET, KeyGroup::Typing, 0x1A, 0},
    {SDL_SCANCODE_RIGHTBRACKET, KeyGroup::Typing, 0x1B, 0},
    {SDL_SCANCODE_RETURN, KeyGroup::Typing, 0x1C, 0},
    {SDL_SCANCODE_A, KeyGroup::Typing, 0x1E, 0},
    {SDL_SCANCODE_S, KeyGroup::Typing, 0x1F, 0},
    {SDL_SCANCODE_D, KeyGroup::Typing, 0x20, 0},
    {SDL_SCANCODE_F, KeyGroup::Typing, 0x21, 0},
    {SDL_SCANCODE_G, KeyGroup::Typing, 0x22, 0},
    {SDL_SCANCODE_H, KeyGroup::Typing, 0x23, 0},
    {SDL_SCANCODE_J, KeyGroup::Typing, 0x24, 0},
    {SDL_SCANCODE_K, KeyGroup::Typing, 0x25, 0},
    {SDL_SCANCODE_L, KeyGroup::Typing, 0x26, 0},
    {SDL_SCANCODE_SEMICOLON, KeyGroup::Typing, 0x27, 0},
    {SDL_SCANCODE_APOSTROPHE, KeyGroup::Typing, 0x28, 0},
    {SDL_SCANCODE_GRAVE, KeyGroup::Typing, 0x29, 0},
    {SDL_SCANCODE_BACKSLASH, KeyGroup::Typing, 0x2B, 0},
    {SDL_SCANCODE_Z, KeyGroup::Typing, 0x2C, 0},
    {SDL_SCANCODE_X, KeyGroup::Typing, 0x2D, 0},
    {SDL_SCANCODE_C, KeyGroup::Typing, 0x2E, 0},
    {SDL_SCANCODE_V, KeyGroup::Typing, 0x2F, 0},
    {SDL_SCANCODE_B, KeyGroup::Typing, 0x30, 0},
    {SDL_SCANCODE_N, KeyGroup::Typing, 0x31, 0},
    {SDL_SCANCODE_M, KeyGroup::Typing, 0x32, 0},
    {SDL_SCANCODE_COMMA, KeyGroup::Typing, 0x33, 0},
    {SDL_SCANCODE_PERIOD, KeyGroup::Typing, 0x34, 0},
    {SDL_SCANCODE_SLASH, KeyGroup::Typing, 0x35, 0},
    {SDL_SCANCODE_SPACE, KeyGroup::Typing, 0x39, 0},
    {SDL_SCANCODE_F1, KeyGroup::Function, 1, 0},
    {SDL_SCANCODE_F2, KeyGroup::Function, 2, 0},
    {SDL_SCANCODE_F3, KeyGroup::Function, 3, 0},
    {SDL_SCANCODE_F4, KeyGroup::Function, 4, 0},
    {SDL_SCANCODE_F5, KeyGroup::Function, 5, 0},
    {SDL_SCANCODE_F6, KeyGroup::Function, 6, 0},
    {SDL_SCANCODE_F7, KeyGroup::Function, 7, 0},
    {SDL_SCANCODE_F8, KeyGroup::Function, 8, 0},
    {SDL_SCANCODE_F9, KeyGroup::Function, 9, 0},
    {SDL_SCANCODE_F10, KeyGroup::Function, 10, 0},
    {SDL_SCANCODE_F11, KeyGroup::Function, 11, 0},
    {SDL_SCANCODE_F12, KeyGroup::Function, 12, 0},
    {SDL_SCANCODE_HOME, KeyGroup::Cursor, HomeScan, 0},
    {SDL_SCANCODE_UP, KeyGroup::Cursor, UpScan, 0},
    {SDL_SCANCODE_PAGEUP, KeyGroup::Cursor, PageUpScan, 0},
    {SDL_SCANCODE_LEFT, KeyGroup::Cursor, LeftScan, 0},
    {SDL_SCANCODE_RIGHT, KeyGroup::Cursor, RightScan, 0},
    {SDL_SCANCODE_END, KeyGroup::Cursor, EndScan, 0},
    {SDL_SCANCODE_DOWN, KeyGroup::Cursor, DownScan, 0},
    {SDL_SCANCODE_PAGEDOWN, KeyGroup::Cursor, PageDownScan, 0},
    {SDL_SCANCODE_INSERT, KeyGroup::Cursor, InsertScan, 0},
    {SDL_SCANCODE_DELETE, KeyGroup::Cursor, DeleteScan, 0},
    {SDL_SCANCODE_KP_7, KeyGroup::Keypad, 0x47, '7'},
    {SDL_SCANCODE_KP_8, KeyGroup::Keypad, 0x48, '8'},
    {SDL_SCANCODE_KP_9, KeyGroup::Keypad, 0x49, '9'},
    {SDL_SCANCODE_KP_MINUS, KeyGroup::Keypad, 0x4A, '-'},
    {SDL_SCANCODE_KP_4, KeyGroup::Keypad, 0x4B, '4'},
    {SDL_SCANCODE_KP_5, KeyGroup::Keypad, 0x4C, '5'},
    {SDL_SCANCODE_KP_6, KeyGroup::Keypad, 0x4D, '6'},
    {SDL_SCANCODE_KP_PLUS, KeyGroup::Keypad, 0x4E, '+'},
    {SDL_SCANCODE_KP_1, KeyGroup::Keypad, 0x4F, '1'},
    {SDL_SCANCODE_KP_2, KeyGroup::Keypad, 0x50, '2'},
    {SDL_SCANCODE_KP_3, KeyGroup::Keypad, 0x51, '3'},
    {SDL_SCANCODE_KP_0, KeyGroup::Keypad, 0x52, '0'},
    {SDL_SCANCODE_KP_PERIOD, KeyGroup::Keypad, 0x53, '.'},
    {SDL_SCANCODE_KP_MULTIPLY, KeyGroup::Keypad, 0x37, '*'},
    {SDL_SCANCODE_KP_DIVIDE, KeyGroup::Keypad, 0xE0, '/'},
    {SDL_SCANCODE_KP_ENTER, KeyGroup::Keypad, 0x1C, 0x0D},
};

WindowKey Keystroke(uint16_t keystroke) {
    if (keystroke == NoKeystroke) {
        return {WindowKeyAction::Nothing, NoKeystroke};
    }
    return {WindowKeyAction::Keystroke, keystroke};
}
} // namespace

WindowKey TranslateSdlKey(SDL_Scancode scancode, uint16_t modifiers) {
    const KeyModifiers held = {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
                               (modifiers & KMOD_ALT) != 0};
    if (scancode == SDL_SCANCODE_PAUSE) {
        return {held.ctrl ? WindowKeyAction::BreakKey : WindowKeyAction::Nothing, NoKeystroke};
    }
    if (scancode == SDL_SCANCODE_F5 && held.ctrl) {
        return {WindowKeyAction::Screenshot, NoKeystroke};
    }
    if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && held.alt) {
        return {WindowKeyAction::ToggleFullScreen, NoKeystroke};
    }
    for (const KeyPosition &key : KeyPositions) {
        if (key.scancode != scancode) {
            continue;
        }
        switch (key.group) {
        case KeyGroup::Typing: {
            KeyModifiers typed = held;
            const bool letter = (key.code >= 0x10 && key.code <= 0x19) ||
                                (key.code >= 0x1E && key.code <= 0x26) ||
                                (key.code >= 0x2C && key.code <= 0x32);
            if (letter && (modifiers & KMOD_CAPS) != 0) {
                typed.shift = !typed.shift;
            }
            return Keystroke(TypingKeystroke(key.code, typed));
        }
        case KeyGroup::Function:
            return Keystroke(FunctionKeystroke(key.code, held));
        case KeyGroup::Cursor:
            return Keystroke(CursorKeystroke(key.code, held));
        case KeyGroup::Keypad:
            return Keystroke(static_cast<uint16_t>(key.code << 8 | key.character));
        }
    }
    return {WindowKeyAction::Nothing, NoKeystroke};
}
