// The window's keys: what a key press becomes, from SDL or from X, by the
// same table.
#include <gtest/gtest.h>

#include <vector>

#include "linux/window/window_keys.h"

namespace {
// Checks the two key translators against tables of expected results, then against each other. Each
// turns a key's position and the modifiers held into an action and a keystroke. A keystroke has
// the BIOS scan code in its high byte and the character in its low byte, so 0x1E61 is the A key
// giving 'a'. Actions other than Keystroke carry 0.
struct SdlCase {
    SDL_Scancode scancode;
    uint16_t modifiers;
    WindowKeyAction action;
    uint16_t keystroke;
};

// Shift and Caps Lock cancel out on a letter, so both together give 0x1E61 again, while Caps Lock
// leaves the digit 1 at 0x0231. Alt clears the character, and for some keys it changes the scan
// code too: Alt+1 is 0x7800. Modifier keys do nothing by themselves, even though their own flag is
// set as they go down.
TEST(SdlKeys, KeyPositionsAreBiosKeystrokesAndTheMachineKeepsItsOwn) {
    const WindowKeyAction K = WindowKeyAction::Keystroke;
    const SdlCase cases[] = {
        {SDL_SCANCODE_A, KMOD_NONE, K, 0x1E61},
        {SDL_SCANCODE_A, KMOD_LSHIFT, K, 0x1E41},
        {SDL_SCANCODE_A, KMOD_CAPS, K, 0x1E41},
        {SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, K, 0x1E61},
        {SDL_SCANCODE_A, KMOD_LCTRL, K, 0x1E01},
        {SDL_SCANCODE_A, KMOD_LALT, K, 0x1E00},
        {SDL_SCANCODE_1, KMOD_CAPS, K, 0x0231},
        {SDL_SCANCODE_1, KMOD_LALT, K, 0x7800},
        {SDL_SCANCODE_SLASH, KMOD_RSHIFT, K, 0x353F},
        {SDL_SCANCODE_RETURN, KMOD_NONE, K, 0x1C0D},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, K, 0x1C0D},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, K, 0x011B},
        {SDL_SCANCODE_SPACE, KMOD_NONE, K, 0x3920},
        {SDL_SCANCODE_BACKSPACE, KMOD_NONE, K, 0x0E08},
        {SDL_SCANCODE_UP, KMOD_NONE, K, 0x48E0},
        {SDL_SCANCODE_DOWN, KMOD_LSHIFT, K, 0x50E0},
        {SDL_SCANCODE_HOME, KMOD_LCTRL, K, 0x77E0},
        {SDL_SCANCODE_KP_8, KMOD_NONE, K, 0x4838},
        {SDL_SCANCODE_F1, KMOD_NONE, K, 0x3B00},
        {SDL_SCANCODE_F5, KMOD_NONE, K, 0x3F00},
        {SDL_SCANCODE_F10, KMOD_LSHIFT, K, 0x5D00},
        {SDL_SCANCODE_F11, KMOD_NONE, K, 0x8500},
        {SDL_SCANCODE_F12, KMOD_LALT, K, 0x8C00},
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, WindowKeyAction::Nothing, 0},
        {SDL_SCANCODE_RCTRL, KMOD_RCTRL, WindowKeyAction::Nothing, 0},
        {SDL_SCANCODE_LALT, KMOD_LALT, WindowKeyAction::Nothing, 0},
        {SDL_SCANCODE_PAUSE, KMOD_NONE, WindowKeyAction::Nothing, 0},
        {SDL_SCANCODE_PAUSE, KMOD_LCTRL, WindowKeyAction::BreakKey, 0},
        {SDL_SCANCODE_F5, KMOD_RCTRL, WindowKeyAction::Screenshot, 0},
        {SDL_SCANCODE_RETURN, KMOD_LALT, WindowKeyAction::ToggleFullScreen, 0},
    };
    for (const SdlCase &test : cases) {
        const WindowKey key = TranslateSdlKey(test.scancode, test.modifiers);
        EXPECT_EQ(key.action, test.action)
            << SDL_GetScancodeName(test.scancode) << " " << test.modifiers;
        // Checked for every action, so a key the window keeps for itself must not leave a
        // keystroke behind as well.
        EXPECT_EQ(key.keystroke, test.keystroke)
            << SDL_GetScancodeName(test.scancode) << " " << test.modifiers;
    }
}

struct XCase {
    // Keycode 38 is evdev's 30, or 0x1E, which is also the BIOS scan code of A. The two don't
    // agree everywhere: Up is 111, evdev's 103, but its keystroke is 0x48E0, so a lookup is needed
    // and not just a subtraction.
    unsigned int keycode; // evdev's code plus 8
    unsigned int state;   // Shift 1, Lock 2, Control 4, Mod1 (Alt) 8
    WindowKeyAction action;
    uint16_t keystroke;
};

// The state is a mask, so 3 is Shift with Lock and gives a small 'a' again. Alt with either Enter,
// 36 or 104, switches full screen, though without Alt both type 0x1C0D.
TEST(XKeys, KeycodesAreTheSamePositionsAsSdlScancodes) {
    const WindowKeyAction K = WindowKeyAction::Keystroke;
    const XCase cases[] = {
        {38, 0, K, 0x1E61},
        {38, 1, K, 0x1E41},
        {38, 2, K, 0x1E41},
        {38, 3, K, 0x1E61},
        {38, 4, K, 0x1E01},
        {38, 8, K, 0x1E00},
        {10, 2, K, 0x0231},
        {65, 0, K, 0x3920},
        {36, 0, K, 0x1C0D},
        {104, 0, K, 0x1C0D},
        {111, 0, K, 0x48E0},
        {110, 4, K, 0x77E0},
        {80, 0, K, 0x4838},
        {95, 0, K, 0x8500},
        {9, 0, K, 0x011B},
        {50, 1, WindowKeyAction::Nothing, 0},
        {127, 0, WindowKeyAction::Nothing, 0},
        {127, 4, WindowKeyAction::BreakKey, 0},
        {71, 4, WindowKeyAction::Screenshot, 0},
        {36, 8, WindowKeyAction::ToggleFullScreen, 0},
        {104, 8, WindowKeyAction::ToggleFullScreen, 0},
    };
    for (const XCase &test : cases) {
        const WindowKey key = TranslateXKey(test.keycode, test.state);
        EXPECT_EQ(key.action, test.action) << test.keycode << " " << test.state;
        EXPECT_EQ(key.keystroke, test.keystroke) << test.keycode << " " << test.state;
    }
    // Every key of the table, both ways, with each modifier: one table.
    const struct {
        SDL_Scancode scancode;
        unsigned int keycode;
    } same[] = {{SDL_SCANCODE_Q, 24},           {SDL_SCANCODE_M, 58},
                {SDL_SCANCODE_0, 19},           {SDL_SCANCODE_GRAVE, 49},
                {SDL_SCANCODE_SLASH, 61},       {SDL_SCANCODE_F12, 96},
                {SDL_SCANCODE_DELETE, 119},     {SDL_SCANCODE_PAGEUP, 112},
                {SDL_SCANCODE_KP_0, 90},        {SDL_SCANCODE_KP_DIVIDE, 106},
                {SDL_SCANCODE_KP_MULTIPLY, 63}, {SDL_SCANCODE_BACKSLASH, 51}};
    // The same modifier in each system's encoding. SDL tells left from right and X's state does
    // not, so either side stands for the one X bit.
    const struct {
        uint16_t sdl;
        unsigned int x;
    } modifiers[] = {
        {KMOD_NONE, 0}, {KMOD_LSHIFT, 1}, {KMOD_CAPS, 2}, {KMOD_RCTRL, 4}, {KMOD_LALT, 8}};
    for (const auto &key : same) {
        // Without this check a key missing from both lookups would pass, since two empty results
        // are equal.
        EXPECT_NE(TranslateXKey(key.keycode, 0).keystroke, 0) << key.keycode;
        for (const auto &held : modifiers) {
            const WindowKey sdl = TranslateSdlKey(key.scancode, held.sdl);
            const WindowKey x = TranslateXKey(key.keycode, held.x);
            EXPECT_EQ(sdl.action, x.action) << key.keycode << " " << held.x;
            EXPECT_EQ(sdl.keystroke, x.keystroke) << key.keycode << " " << held.x;
        }
    }
}
} // namespace
