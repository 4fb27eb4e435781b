/*
 * Turns a key event from SDL or from an X server into one WindowKey: a keystroke for the PC's
 * keyboard buffer, an action the machine takes itself, or nothing. Both entry points work alike:
 * they reduce the host's modifier bits to KeyModifiers, deal with Pause, then search KeyPositions
 * by their own column and pass the PC key found to TranslatePcKey. That step picks out the
 * machine's own combinations before it asks PcKeystroke for the keystroke. Nothing here is kept
 * between calls, so telling a repeat from a first press is left to the caller.
 */
#include "linux/window/window_keys.h"

#include <linux/input-event-codes.h>

#include "pc/bios/pc_keys.h"

namespace {
// One row joins the two host names of a key to a single PC key. Each entry point compares only its
// own column, so a new key needs both to work under SDL and X alike.
struct KeyPosition {
    SDL_Scancode scancode;
    uint16_t evdev; // the X keycode less 8
    PcKey key;
};

// An X server on Linux numbers the keys as evdev does, plus 8.
const unsigned int XKeycodeOffset = 8;
// The X protocol's modifier bits, as X.h names them; X.h itself is not
// taken in, its Cursor type clashing with the key group of that name.
const unsigned int XShiftMask = 1 << 0;
// Reaches TranslatePcKey as capsLock, apart from the held modifiers.
const unsigned int XLockMask = 1 << 1;
const unsigned int XControlMask = 1 << 2;
const unsigned int XMod1Mask = 1 << 3;

// Searched from the top with the first match taken, so a scancode or evdev code must not stand in
// two rows; the order is otherwise free. The code's meaning depends on the group: a Function row
// holds the key's number, 1 to 12, not a scan code. Shift, Ctrl, Alt and Caps Lock have no row, so
// pressing one alone gives Nothing; they count only through the modifier bits that come with
// another key.
const KeyPosition KeyPositions[] = {
    {SDL_SCANCODE_ESCAPE, KEY_ESC, {KeyGroup::Typing, 0x01}},
    {SDL_SCANCODE_1, KEY_1, {KeyGroup::Typing, 0x02}},
    {SDL_SCANCODE_2, KEY_2, {KeyGroup::Typing, 0x03}},
    {SDL_SCANCODE_3, KEY_3, {KeyGroup::Typing, 0x04}},
    {SDL_SCANCODE_4, KEY_4, {KeyGroup::Typing, 0x05}},
    {SDL_SCANCODE_5, KEY_5, {KeyGroup::Typing, 0x06}},
    {SDL_SCANCODE_6, KEY_6, {KeyGroup::Typing, 0x07}},
    {SDL_SCANCODE_7, KEY_7, {KeyGroup::Typing, 0x08}},
    {SDL_SCANCODE_8, KEY_8, {KeyGroup::Typing, 0x09}},
    {SDL_SCANCODE_9, KEY_9, {KeyGroup::Typing, 0x0A}},
    {SDL_SCANCODE_0, KEY_0, {KeyGroup::Typing, 0x0B}},
    {SDL_SCANCODE_MINUS, KEY_MINUS, {KeyGroup::Typing, 0x0C}},
    {SDL_SCANCODE_EQUALS, KEY_EQUAL, {KeyGroup::Typing, 0x0D}},
    {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE, {KeyGroup::Typing, 0x0E}},
    {SDL_SCANCODE_TAB, KEY_TAB, {KeyGroup::Typing, 0x0F}},
    {SDL_SCANCODE_Q, KEY_Q, {KeyGroup::Typing, 0x10}},
    {SDL_SCANCODE_W, KEY_W, {KeyGroup::Typing, 0x11}},
    {SDL_SCANCODE_E, KEY_E, {KeyGroup::Typing, 0x12}},
    {SDL_SCANCODE_R, KEY_R, {KeyGroup::Typing, 0x13}},
    {SDL_SCANCODE_T, KEY_T, {KeyGroup::Typing, 0x14}},
    {SDL_SCANCODE_Y, KEY_Y, {KeyGroup::Typing, 0x15}},
    {SDL_SCANCODE_U, KEY_U, {KeyGroup::Typing, 0x16}},
    {SDL_SCANCODE_I, KEY_I, {KeyGroup::Typing, 0x17}},
    {SDL_SCANCODE_O, KEY_O, {KeyGroup::Typing, 0x18}},
    {SDL_SCANCODE_P, KEY_P, {KeyGroup::Typing, 0x19}},
    {SDL_SCANCODE_LEFTBRACKET, KEY_LEFTBRACE, {KeyGroup::Typing, 0x1A}},
    {SDL_SCANCODE_RIGHTBRACKET, KEY_RIGHTBRACE, {KeyGroup::Typing, 0x1B}},
    {SDL_SCANCODE_RETURN, KEY_ENTER, {KeyGroup::Typing, 0x1C}},
    {SDL_SCANCODE_A, KEY_A, {KeyGroup::Typing, 0x1E}},
    {SDL_SCANCODE_S, KEY_S, {KeyGroup::Typing, 0x1F}},
    {SDL_SCANCODE_D, KEY_D, {KeyGroup::Typing, 0x20}},
    {SDL_SCANCODE_F, KEY_F, {KeyGroup::Typing, 0x21}},
    {SDL_SCANCODE_G, KEY_G, {KeyGroup::Typing, 0x22}},
    {SDL_SCANCODE_H, KEY_H, {KeyGroup::Typing, 0x23}},
    {SDL_SCANCODE_J, KEY_J, {KeyGroup::Typing, 0x24}},
    {SDL_SCANCODE_K, KEY_K, {KeyGroup::Typing, 0x25}},
    {SDL_SCANCODE_L, KEY_L, {KeyGroup::Typing, 0x26}},
    {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON, {KeyGroup::Typing, 0x27}},
    {SDL_SCANCODE_APOSTROPHE, KEY_APOSTROPHE, {KeyGroup::Typing, 0x28}},
    {SDL_SCANCODE_GRAVE, KEY_GRAVE, {KeyGroup::Typing, 0x29}},
    {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH, {KeyGroup::Typing, 0x2B}},
    {SDL_SCANCODE_Z, KEY_Z, {KeyGroup::Typing, 0x2C}},
    {SDL_SCANCODE_X, KEY_X, {KeyGroup::Typing, 0x2D}},
    {SDL_SCANCODE_C, KEY_C, {KeyGroup::Typing, 0x2E}},
    {SDL_SCANCODE_V, KEY_V, {KeyGroup::Typing, 0x2F}},
    {SDL_SCANCODE_B, KEY_B, {KeyGroup::Typing, 0x30}},
    {SDL_SCANCODE_N, KEY_N, {KeyGroup::Typing, 0x31}},
    {SDL_SCANCODE_M, KEY_M, {KeyGroup::Typing, 0x32}},
    {SDL_SCANCODE_COMMA, KEY_COMMA, {KeyGroup::Typing, 0x33}},
    {SDL_SCANCODE_PERIOD, KEY_DOT, {KeyGroup::Typing, 0x34}},
    {SDL_SCANCODE_SLASH, KEY_SLASH, {KeyGroup::Typing, 0x35}},
    {SDL_SCANCODE_SPACE, KEY_SPACE, {KeyGroup::Typing, 0x39}},
    {SDL_SCANCODE_F1, KEY_F1, {KeyGroup::Function, 1}},
    {SDL_SCANCODE_F2, KEY_F2, {KeyGroup::Function, 2}},
    {SDL_SCANCODE_F3, KEY_F3, {KeyGroup::Function, 3}},
    {SDL_SCANCODE_F4, KEY_F4, {KeyGroup::Function, 4}},
    {SDL_SCANCODE_F5, KEY_F5, {KeyGroup::Function, 5}},
    {SDL_SCANCODE_F6, KEY_F6, {KeyGroup::Function, 6}},
    {SDL_SCANCODE_F7, KEY_F7, {KeyGroup::Function, 7}},
    {SDL_SCANCODE_F8, KEY_F8, {KeyGroup::Function, 8}},
    {SDL_SCANCODE_F9, KEY_F9, {KeyGroup::Function, 9}},
    {SDL_SCANCODE_F10, KEY_F10, {KeyGroup::Function, 10}},
    {SDL_SCANCODE_F11, KEY_F11, {KeyGroup::Function, 11}},
    {SDL_SCANCODE_F12, KEY_F12, {KeyGroup::Function, 12}},
    {SDL_SCANCODE_HOME, KEY_HOME, {KeyGroup::Cursor, HomeScan}},
    {SDL_SCANCODE_UP, KEY_UP, {KeyGroup::Cursor, UpScan}},
    {SDL_SCANCODE_PAGEUP, KEY_PAGEUP, {KeyGroup::Cursor, PageUpScan}},
    {SDL_SCANCODE_LEFT, KEY_LEFT, {KeyGroup::Cursor, LeftScan}},
    {SDL_SCANCODE_RIGHT, KEY_RIGHT, {KeyGroup::Cursor, RightScan}},
    {SDL_SCANCODE_END, KEY_END, {KeyGroup::Cursor, EndScan}},
    {SDL_SCANCODE_DOWN, KEY_DOWN, {KeyGroup::Cursor, DownScan}},
    {SDL_SCANCODE_PAGEDOWN, KEY_PAGEDOWN, {KeyGroup::Cursor, PageDownScan}},
    {SDL_SCANCODE_INSERT, KEY_INSERT, {KeyGroup::Cursor, InsertScan}},
    {SDL_SCANCODE_DELETE, KEY_DELETE, {KeyGroup::Cursor, DeleteScan}},
    {SDL_SCANCODE_KP_7, KEY_KP7, {KeyGroup::Keypad, 0x47}},
    {SDL_SCANCODE_KP_8, KEY_KP8, {KeyGroup::Keypad, 0x48}},
    {SDL_SCANCODE_KP_9, KEY_KP9, {KeyGroup::Keypad, 0x49}},
    {SDL_SCANCODE_KP_MINUS, KEY_KPMINUS, {KeyGroup::Keypad, 0x4A}},
    {SDL_SCANCODE_KP_4, KEY_KP4, {KeyGroup::Keypad, 0x4B}},
    {SDL_SCANCODE_KP_5, KEY_KP5, {KeyGroup::Keypad, 0x4C}},
    {SDL_SCANCODE_KP_6, KEY_KP6, {KeyGroup::Keypad, 0x4D}},
    {SDL_SCANCODE_KP_PLUS, KEY_KPPLUS, {KeyGroup::Keypad, 0x4E}},
    {SDL_SCANCODE_KP_1, KEY_KP1, {KeyGroup::Keypad, 0x4F}},
    {SDL_SCANCODE_KP_2, KEY_KP2, {KeyGroup::Keypad, 0x50}},
    {SDL_SCANCODE_KP_3, KEY_KP3, {KeyGroup::Keypad, 0x51}},
    {SDL_SCANCODE_KP_0, KEY_KP0, {KeyGroup::Keypad, 0x52}},
    {SDL_SCANCODE_KP_PERIOD, KEY_KPDOT, {KeyGroup::Keypad, 0x53}},
    {SDL_SCANCODE_KP_MULTIPLY, KEY_KPASTERISK, {KeyGroup::Keypad, 0x37}},
    {SDL_SCANCODE_KP_DIVIDE, KEY_KPSLASH, {KeyGroup::Keypad, KeypadDivideScan}},
    {SDL_SCANCODE_KP_ENTER, KEY_KPENTER, {KeyGroup::Keypad, EnterScan}},
};

// Pause has no row in KeyPositions, so both entry points must catch it before their search. Only
// Ctrl matters: Ctrl+Pause gives BreakKey, while Pause alone or with Shift or Alt gives Nothing.
WindowKey PauseKey(KeyModifiers held) {
    return {held.ctrl ? WindowKeyAction::BreakKey : WindowKeyAction::Nothing, NoKeystroke};
}

// The PC's key, or one of the machine's own.
WindowKey TranslatePcKey(PcKey key, KeyModifiers held, bool capsLock) {
    // The machine's own combinations are tested before PcKeystroke, so they never reach the
    // program as keystrokes. The 5 is the F5 row's number. Shift or Alt held as well makes no
    // difference here.
    if (key.group == KeyGroup::Function && key.code == 5 && held.ctrl) {
        return {WindowKeyAction::Screenshot, NoKeystroke};
    }
    // The group is tested too, because a code says which key it is only within its group. Both the
    // main Enter and the keypad's are meant.
    if (key.code == EnterScan && held.alt &&
        (key.group == KeyGroup::Typing || key.group == KeyGroup::Keypad)) {
        return {WindowKeyAction::ToggleFullScreen, NoKeystroke};
    }
    const uint16_t keystroke = PcKeystroke(key, held, capsLock);
    // A combination for which PcKeystroke has no keystroke becomes Nothing, so an action of
    // Keystroke always carries a real one.
    if (keystroke == NoKeystroke) {
        return {WindowKeyAction::Nothing, NoKeystroke};
    }
    return {WindowKeyAction::Keystroke, keystroke};
}
} // namespace

// SDL's KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover the left and the right key, so a nonzero
// result means at least one is down: the left Ctrl bit 0x0040 against KMOD_CTRL, 0x00C0, leaves
// 0x0040 and gives true.
WindowKey TranslateSdlKey(SDL_Scancode scancode, uint16_t modifiers) {
    const KeyModifiers held = {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
                               (modifiers & KMOD_ALT) != 0};
    if (scancode == SDL_SCANCODE_PAUSE) {
        return PauseKey(held);
    }
    for (const KeyPosition &position : KeyPositions) {
        if (position.scancode == scancode) {
            return TranslatePcKey(position.key, held, (modifiers & KMOD_CAPS) != 0);
        }
    }
    return {WindowKeyAction::Nothing, NoKeystroke};
}

// Alt is the first modifier after Control, as every X keymap of a PC has it.
WindowKey TranslateXKey(unsigned int keycode, unsigned int state) {
    // X reports the modifiers as they stood just before the event, so a modifier's own press does
    // not yet show in state.
    const KeyModifiers held = {(state & XShiftMask) != 0, (state & XControlMask) != 0,
                               (state & XMod1Mask) != 0};
    if (keycode == KEY_PAUSE + XKeycodeOffset) {
        return PauseKey(held);
    }
    for (const KeyPosition &position : KeyPositions) {
        // The offset is added to the table's side, so a keycode below 8 cannot wrap in unsigned
        // arithmetic. Escape is evdev 1 and matches keycode 9; A is evdev 30 and matches 38.
        if (position.evdev + XKeycodeOffset == keycode) {
            return TranslatePcKey(position.key, held, (state & XLockMask) != 0);
        }
    }
    // Keys without a row end here, such as the left Shift: evdev 42, keycode 50.
    return {WindowKeyAction::Nothing, NoKeystroke};
}
