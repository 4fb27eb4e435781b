/*
 * Turns a key press in SDL's terms into what the window should do about it. The combinations with
 * an action of their own are tested first; the other keys are looked up by position in a table,
 * and the PC key found there goes with the held modifiers to PcKeystroke, which gives the 16-bit
 * keystroke. No state is held here between calls, so presses can be translated in any order.
 */
#include "linux/window/sdl_keys.h"

#include "pc/bios/pc_keys.h"

namespace {
// Pairs a physical position with a PC key: a group, and a number whose meaning depends on that
// group.
struct KeyPosition {
    SDL_Scancode scancode;
    PcKey key;
};

// Typing and keypad entries carry PC scan codes, as 0x1E for A, but function keys carry their own
// number, 1 to 12. Home and keypad 7 are separate entries in different groups, so the two stay
// distinguishable after the lookup. Each scancode stands here once, so the order of the entries
// does not affect the result. A key left out, such as Shift alone, comes out as Nothing.
const KeyPosition KeyPositions[] = {
    {SDL_SCANCODE_ESCAPE, {KeyGroup::Typing, 0x01}},
    {SDL_SCANCODE_1, {KeyGroup::Typing, 0x02}},
    {SDL_SCANCODE_2, {KeyGroup::Typing, 0x03}},
    {SDL_SCANCODE_3, {KeyGroup::Typing, 0x04}},
    {SDL_SCANCODE_4, {KeyGroup::Typing, 0x05}},
    {SDL_SCANCODE_5, {KeyGroup::Typing, 0x06}},
    {SDL_SCANCODE_6, {KeyGroup::Typing, 0x07}},
    {SDL_SCANCODE_7, {KeyGroup::Typing, 0x08}},
    {SDL_SCANCODE_8, {KeyGroup::Typing, 0x09}},
    {SDL_SCANCODE_9, {KeyGroup::Typing, 0x0A}},
    {SDL_SCANCODE_0, {KeyGroup::Typing, 0x0B}},
    {SDL_SCANCODE_MINUS, {KeyGroup::Typing, 0x0C}},
    {SDL_SCANCODE_EQUALS, {KeyGroup::Typing, 0x0D}},
    {SDL_SCANCODE_BACKSPACE, {KeyGroup::Typing, 0x0E}},
    {SDL_SCANCODE_TAB, {KeyGroup::Typing, 0x0F}},
    {SDL_SCANCODE_Q, {KeyGroup::Typing, 0x10}},
    {SDL_SCANCODE_W, {KeyGroup::Typing, 0x11}},
    {SDL_SCANCODE_E, {KeyGroup::Typing, 0x12}},
    {SDL_SCANCODE_R, {KeyGroup::Typing, 0x13}},
    {SDL_SCANCODE_T, {KeyGroup::Typing, 0x14}},
    {SDL_SCANCODE_Y, {KeyGroup::Typing, 0x15}},
    {SDL_SCANCODE_U, {KeyGroup::Typing, 0x16}},
    {SDL_SCANCODE_I, {KeyGroup::Typing, 0x17}},
    {SDL_SCANCODE_O, {KeyGroup::Typing, 0x18}},
    {SDL_SCANCODE_P, {KeyGroup::Typing, 0x19}},
    {SDL_SCANCODE_LEFTBRACKET, {KeyGroup::Typing, 0x1A}},
    {SDL_SCANCODE_RIGHTBRACKET, {KeyGroup::Typing, 0x1B}},
    {SDL_SCANCODE_RETURN, {KeyGroup::Typing, 0x1C}},
    {SDL_SCANCODE_A, {KeyGroup::Typing, 0x1E}},
    {SDL_SCANCODE_S, {KeyGroup::Typing, 0x1F}},
    {SDL_SCANCODE_D, {KeyGroup::Typing, 0x20}},
    {SDL_SCANCODE_F, {KeyGroup::Typing, 0x21}},
    {SDL_SCANCODE_G, {KeyGroup::Typing, 0x22}},
    {SDL_SCANCODE_H, {KeyGroup::Typing, 0x23}},
    {SDL_SCANCODE_J, {KeyGroup::Typing, 0x24}},
    {SDL_SCANCODE_K, {KeyGroup::Typing, 0x25}},
    {SDL_SCANCODE_L, {KeyGroup::Typing, 0x26}},
    {SDL_SCANCODE_SEMICOLON, {KeyGroup::Typing, 0x27}},
    {SDL_SCANCODE_APOSTROPHE, {KeyGroup::Typing, 0x28}},
    {SDL_SCANCODE_GRAVE, {KeyGroup::Typing, 0x29}},
    {SDL_SCANCODE_BACKSLASH, {KeyGroup::Typing, 0x2B}},
    {SDL_SCANCODE_Z, {KeyGroup::Typing, 0x2C}},
    {SDL_SCANCODE_X, {KeyGroup::Typing, 0x2D}},
    {SDL_SCANCODE_C, {KeyGroup::Typing, 0x2E}},
    {SDL_SCANCODE_V, {KeyGroup::Typing, 0x2F}},
    {SDL_SCANCODE_B, {KeyGroup::Typing, 0x30}},
    {SDL_SCANCODE_N, {KeyGroup::Typing, 0x31}},
    {SDL_SCANCODE_M, {KeyGroup::Typing, 0x32}},
    {SDL_SCANCODE_COMMA, {KeyGroup::Typing, 0x33}},
    {SDL_SCANCODE_PERIOD, {KeyGroup::Typing, 0x34}},
    {SDL_SCANCODE_SLASH, {KeyGroup::Typing, 0x35}},
    {SDL_SCANCODE_SPACE, {KeyGroup::Typing, 0x39}},
    {SDL_SCANCODE_F1, {KeyGroup::Function, 1}},
    {SDL_SCANCODE_F2, {KeyGroup::Function, 2}},
    {SDL_SCANCODE_F3, {KeyGroup::Function, 3}},
    {SDL_SCANCODE_F4, {KeyGroup::Function, 4}},
    {SDL_SCANCODE_F5, {KeyGroup::Function, 5}},
    {SDL_SCANCODE_F6, {KeyGroup::Function, 6}},
    {SDL_SCANCODE_F7, {KeyGroup::Function, 7}},
    {SDL_SCANCODE_F8, {KeyGroup::Function, 8}},
    {SDL_SCANCODE_F9, {KeyGroup::Function, 9}},
    {SDL_SCANCODE_F10, {KeyGroup::Function, 10}},
    {SDL_SCANCODE_F11, {KeyGroup::Function, 11}},
    {SDL_SCANCODE_F12, {KeyGroup::Function, 12}},
    {SDL_SCANCODE_HOME, {KeyGroup::Cursor, HomeScan}},
    {SDL_SCANCODE_UP, {KeyGroup::Cursor, UpScan}},
    {SDL_SCANCODE_PAGEUP, {KeyGroup::Cursor, PageUpScan}},
    {SDL_SCANCODE_LEFT, {KeyGroup::Cursor, LeftScan}},
    {SDL_SCANCODE_RIGHT, {KeyGroup::Cursor, RightScan}},
    {SDL_SCANCODE_END, {KeyGroup::Cursor, EndScan}},
    {SDL_SCANCODE_DOWN, {KeyGroup::Cursor, DownScan}},
    {SDL_SCANCODE_PAGEDOWN, {KeyGroup::Cursor, PageDownScan}},
    {SDL_SCANCODE_INSERT, {KeyGroup::Cursor, InsertScan}},
    {SDL_SCANCODE_DELETE, {KeyGroup::Cursor, DeleteScan}},
    {SDL_SCANCODE_KP_7, {KeyGroup::Keypad, 0x47}},
    {SDL_SCANCODE_KP_8, {KeyGroup::Keypad, 0x48}},
    {SDL_SCANCODE_KP_9, {KeyGroup::Keypad, 0x49}},
    {SDL_SCANCODE_KP_MINUS, {KeyGroup::Keypad, 0x4A}},
    {SDL_SCANCODE_KP_4, {KeyGroup::Keypad, 0x4B}},
    {SDL_SCANCODE_KP_5, {KeyGroup::Keypad, 0x4C}},
    {SDL_SCANCODE_KP_6, {KeyGroup::Keypad, 0x4D}},
    {SDL_SCANCODE_KP_PLUS, {KeyGroup::Keypad, 0x4E}},
    {SDL_SCANCODE_KP_1, {KeyGroup::Keypad, 0x4F}},
    {SDL_SCANCODE_KP_2, {KeyGroup::Keypad, 0x50}},
    {SDL_SCANCODE_KP_3, {KeyGroup::Keypad, 0x51}},
    {SDL_SCANCODE_KP_0, {KeyGroup::Keypad, 0x52}},
    {SDL_SCANCODE_KP_PERIOD, {KeyGroup::Keypad, 0x53}},
    {SDL_SCANCODE_KP_MULTIPLY, {KeyGroup::Keypad, 0x37}},
    {SDL_SCANCODE_KP_DIVIDE, {KeyGroup::Keypad, KeypadDivideScan}},
    {SDL_SCANCODE_KP_ENTER, {KeyGroup::Keypad, EnterScan}},
};

// Turns a missing keystroke into the action Nothing, so a caller can go by the action alone and
// never finds NoKeystroke under Keystroke.
WindowKey Keystroke(uint16_t keystroke) {
    if (keystroke == NoKeystroke) {
        return {WindowKeyAction::Nothing, NoKeystroke};
    }
    return {WindowKeyAction::Keystroke, keystroke};
}
} // namespace

WindowKey TranslateSdlKey(SDL_Scancode scancode, uint16_t modifiers) {
    // Each KMOD mask covers the left and the right key, so either one counts as held.
    const KeyModifiers held = {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
                               (modifiers & KMOD_ALT) != 0};
    // Pause has no table entry, so it is settled here: Break with Ctrl, otherwise nothing.
    if (scancode == SDL_SCANCODE_PAUSE) {
        return {held.ctrl ? WindowKeyAction::BreakKey : WindowKeyAction::Nothing, NoKeystroke};
    }
    // Must come before the lookup, since F5 has an entry and would reach the PC as a keystroke.
    // Shift or Alt held as well changes nothing; F5 without Ctrl goes on to the table.
    if (scancode == SDL_SCANCODE_F5 && held.ctrl) {
        return {WindowKeyAction::Screenshot, NoKeystroke};
    }
    // Before the lookup for the same reason, as both Enter keys are in the table.
    if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && held.alt) {
        return {WindowKeyAction::ToggleFullScreen, NoKeystroke};
    }
    for (const KeyPosition &position : KeyPositions) {
        if (position.scancode == scancode) {
            // Caps Lock is passed apart from the held keys because it is a toggled state: A
            // pressed under it, with no key held, goes as 0x1E, three false modifiers and true.
            return Keystroke(PcKeystroke(position.key, held, (modifiers & KMOD_CAPS) != 0));
        }
    }
    return {WindowKeyAction::Nothing, NoKeystroke};
}
