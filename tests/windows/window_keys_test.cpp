// The window's keys as the PC's keyboard has them: Windows' set-1 scan
// codes (and its extended flag) as the BIOS's keystrokes, and the keys the
// window keeps for itself.
#include <windows.h>

#include <gtest/gtest.h>

#include "windows/window/window_keys.h"

namespace {
// Bit 24 of a key message's lParam marks an extended key. It is what tells the grey Up from the
// keypad's 8, as both have scan code 0x48.
const long Extended = 1L << 24;

// Builds the lParam of a key message: the repeat count, here 1, in the low word and the scan code
// in bits 16 to 23. KeyData(0x48, true) is 0x01480001.
long KeyData(uint8_t scan, bool extended) {
    return (long{scan} << 16) | (extended ? Extended : 0) | 1;
}

// The keystroke's high byte is not always the scan code received: F12 arrives as 0x58 and becomes
// 0x8600. Keypad Enter gives the same keystroke as the main one in spite of its extended flag.
TEST(WindowKeys, ScanCodesBecomeTheBiosKeystrokes) {
    const KeyModifiers none = {false, false, false};
    const KeyModifiers shift = {true, false, false};
    const KeyModifiers ctrl = {false, true, false};
    const KeyModifiers alt = {false, false, true};
    const struct {
        const char *name;
        unsigned virtualKey;
        uint8_t scan;
        bool extended;
        KeyModifiers modifiers;
        uint16_t keystroke;
    } cases[] = {
        {"a", 'A', 0x1E, false, none, 0x1E61},
        {"Shift+a", 'A', 0x1E, false, shift, 0x1E41},
        {"Ctrl+c", 'C', 0x2E, false, ctrl, 0x2E03},
        {"Enter", VK_RETURN, 0x1C, false, none, 0x1C0D},
        {"keypad Enter", VK_RETURN, 0x1C, true, none, 0x1C0D},
        {"Esc", VK_ESCAPE, 0x01, false, none, 0x011B},
        {"space", VK_SPACE, 0x39, false, none, 0x3920},
        {"F1", VK_F1, 0x3B, false, none, 0x3B00},
        {"F12", VK_F12, 0x58, false, none, 0x8600},
        {"grey Up", VK_UP, 0x48, true, none, 0x48E0},
        {"keypad 8", VK_NUMPAD8, 0x48, false, none, 0x4838},
        {"Alt+x", 'X', 0x2D, false, alt, 0x2D00},
    };
    for (const auto &c : cases) {
        const WindowKey key =
            WindowKeyOf(c.virtualKey, KeyData(c.scan, c.extended), c.modifiers, false);
        EXPECT_EQ(key.action, WindowKeyAction::Keystroke) << c.name;
        EXPECT_EQ(key.keystroke, c.keystroke) << c.name;
    }
}

// Windows reports Ctrl+Pause as VK_CANCEL with the extended scan code 0x46. Enter is an ordinary
// keystroke until Alt is held, so the modifiers have to be looked at before the keystroke is
// chosen.
TEST(WindowKeys, TheWindowsOwnKeys) {
    const KeyModifiers ctrl = {false, true, false};
    const KeyModifiers alt = {false, false, true};
    EXPECT_EQ(WindowKeyOf(VK_CANCEL, KeyData(0x46, true), ctrl, false).action,
              WindowKeyAction::BreakKey);
    EXPECT_EQ(WindowKeyOf(VK_F5, KeyData(0x3F, false), ctrl, false).action,
              WindowKeyAction::Screenshot);
    EXPECT_EQ(WindowKeyOf(VK_RETURN, KeyData(0x1C, false), alt, false).action,
              WindowKeyAction::ToggleFullScreen);
}
} // namespace
