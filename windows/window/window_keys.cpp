/*
 * Turns a key message into an action for the window. The window's own combinations are picked out
 * first by virtual key, so they never become keystrokes; the rest are sorted by scan code into a
 * key group for PcKeystroke. No state is kept, so the caller supplies the modifiers and Caps Lock.
 */
#include "windows/window/window_keys.h"

#include <windows.h>

namespace {
const long ExtendedKey = 1L << 24;

bool KeypadScan(uint8_t scan) {
    return (scan >= 0x47 && scan <= 0x53) || scan == 0x37;
}

bool FunctionScan(uint8_t scan) {
    return (scan >= 0x3B && scan <= 0x44) || scan == 0x57 || scan == 0x58;
}

uint8_t FunctionNumber(uint8_t scan) {
    // F11 and F12 have codes apart from the first ten: 0x3B gives 1, 0x44 gives 10, 0x57 gives 11
    // and 0x58 gives 12.
    return static_cast<uint8_t>(scan >= 0x57 ? scan - 0x57 + 11 : scan - 0x3B + 1);
}
} // namespace

WindowKey WindowKeyOf(unsigned virtualKey, long keyData, KeyModifiers modifiers, bool capsLock) {
    // The scan code is in bits 16 to 23 of keyData, just below the extended flag in bit 24.
    const uint8_t scan = static_cast<uint8_t>((keyData >> 16) & 0xFF);
    const bool extended = (keyData & ExtendedKey) != 0;
    if (virtualKey == VK_CANCEL || (virtualKey == VK_PAUSE && modifiers.ctrl)) {
        return {WindowKeyAction::BreakKey, NoKeystroke};
    }
    if (virtualKey == VK_F5 && modifiers.ctrl) {
        return {WindowKeyAction::Screenshot, NoKeystroke};
    }
    if (virtualKey == VK_RETURN && modifiers.alt) {
        return {WindowKeyAction::ToggleFullScreen, NoKeystroke};
    }
    PcKey key = {KeyGroup::Typing, scan};
    if (FunctionScan(scan)) {
        key = {KeyGroup::Function, FunctionNumber(scan)};
    } else if (extended && scan == EnterScan) {
        key = {KeyGroup::Keypad, EnterScan};
    } else if (extended && scan == 0x35) {
        // KeypadScan does not cover 0x35, so without this case the keypad's / would stay a typing
        // key.
        key = {KeyGroup::Keypad, KeypadDivideScan};
    } else if (KeypadScan(scan)) {
        // The grey block shares the keypad's scan codes, told apart by the
        // extended flag; the keypad gives its digits, NumLock on, as the
        // Linux window's does.
        key = {extended ? KeyGroup::Cursor : KeyGroup::Keypad, scan};
    }
    const uint16_t keystroke = PcKeystroke(key, modifiers, capsLock);
    return {keystroke == NoKeystroke ? WindowKeyAction::Nothing : WindowKeyAction::Keystroke,
            keystroke};
}
