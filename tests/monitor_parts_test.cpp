// The monitors' pure parts: what a key press becomes, from SDL or X, which
// xterm colour a DAC colour is drawn in, and where the 4:3 picture goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linux/terminal/terminal_colours.h"
#include "linux/terminal/terminal_keys.h"
#include "linux/window/window_keys.h"
#include "screen/screen_geometry.h"

namespace {
struct TerminalCase {
    const char *bytes;
    // False while more bytes may follow, so an unfinished sequence waits; true makes the decoder
    // settle what it has, so a lone Esc becomes the Esc key.
    bool final;
    // Scan code in the high byte, character in the low one. The low byte is 0xE0 for the arrow and
    // editing keys and 0 for function and Alt keys.
    std::vector<uint16_t> keystrokes;
    size_t left; // bytes still pending
};

TEST(TerminalKeys, BytesAndSequencesAreBiosKeystrokes) {
    // The number after the semicolon is xterm's modifier: 2 is Shift, 3 Alt and 5 Ctrl. So Esc
    // [1;2P is Shift+F1, 0x5400, and Esc [1;5C is Ctrl+Right, 0x74E0. Esc before another key
    // stands for Alt, as x after Esc gives 0x2D00.
    const TerminalCase cases[] = {
        {"\r", false, {0x1C0D}, 0},
        {"\x1b", true, {0x011B}, 0},
        {"\x1b", false, {}, 1}, // may be the start of a sequence
        {"\x1b[", false, {}, 2},
        {"\x1b[1;5", false, {}, 5},
        {" ", false, {0x3920}, 0},
        {"aA1!", false, {0x1E61, 0x1E41, 0x0231, 0x0221}, 0},
        {"\x7f\t", false, {0x0E08, 0x0F09}, 0},
        {"\x01\x1a", false, {0x1E01, 0x2C1A}, 0},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", false, {0x48E0, 0x50E0, 0x4DE0, 0x4BE0}, 0},
        {"\x1bOA\x1bOH\x1b[F", false, {0x48E0, 0x47E0, 0x4FE0}, 0},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", false, {0x52E0, 0x53E0, 0x49E0, 0x51E0}, 0},
        {"\x1bOP\x1bOS\x1b[15~\x1b[21~\x1b[24~",
         false,
         {0x3B00, 0x3E00, 0x3F00, 0x4400, 0x8600},
         0},
        {"\x1b[1;2P\x1b[15;5~\x1b[1;5C\x1b[1;3A", false, {0x5400, 0x6200, 0x74E0, 0x9800}, 0},
        {"\x1bx\x1b\r", false, {0x2D00, 0x1C00}, 0},
        {"\x1b\x1b", true, {0x011B, 0x011B}, 0},
        {"\x1b[", true, {0x011B, 0x1A5B}, 0}, // nothing followed: Esc, then [ as typed
        {"\x1b[200~x", false, {0x2D78}, 0},   // a sequence of no key is dropped
        {"\xc3\xa9", false, {}, 0},           // no PC key types it
    };
    for (const TerminalCase &test : cases) {
        std::string pending = test.bytes;
        std::vector<uint16_t> keystrokes;
        // The decoder removes what it has used from pending and leaves an unfinished sequence
        // there, so that the next bytes can be added to it.
        DecodeTerminalKeys(&pending, test.final, &keystrokes);
        EXPECT_EQ(keystrokes, test.keystrokes) << testing::PrintToString(test.bytes);
        EXPECT_EQ(pending.size(), test.left) << testing::PrintToString(test.bytes);
    }
}

struct SdlCase {
    SDL_Scancode scancode;
    uint16_t modifiers;
    WindowKeyAction action;
    // Zero unless the action is Keystroke.
    uint16_t keystroke;
};

TEST(SdlKeys, KeyPositionsAreBiosKeystrokesAndTheMachineKeepsItsOwn) {
    const WindowKeyAction K = WindowKeyAction::Keystroke;
    // Shift and Caps Lock cancel out on A and give 0x1E61 again, while Caps Lock leaves 1 alone.
    // Ctrl turns A into character 1, and Alt gives character 0. Ctrl+Pause, Ctrl+F5 and Alt+Enter
    // come back as actions, not keystrokes.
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
        EXPECT_EQ(key.keystroke, test.keystroke)
            << SDL_GetScancodeName(test.scancode) << " " << test.modifiers;
    }
}

struct XCase {
    unsigned int keycode; // evdev's code plus 8
    unsigned int state;   // Shift 1, Lock 2, Control 4, Mod1 (Alt) 8
    WindowKeyAction action;
    uint16_t keystroke;
};

TEST(XKeys, KeycodesAreTheSamePositionsAsSdlScancodes) {
    const WindowKeyAction K = WindowKeyAction::Keystroke;
    // Keycode 38 is evdev's 30 for A plus 8, and state 3 is Shift with Lock, which cancel out as
    // they do for SDL. Keycodes 36 and 104 are the two Enter keys.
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
    const struct {
        uint16_t sdl;
        unsigned int x;
    } modifiers[] = {
        {KMOD_NONE, 0}, {KMOD_LSHIFT, 1}, {KMOD_CAPS, 2}, {KMOD_RCTRL, 4}, {KMOD_LALT, 8}};
    for (const auto &key : same) {
        // Without this, a key that neither translator knows would pass, since both would give 0.
        EXPECT_NE(TranslateXKey(key.keycode, 0).keystroke, 0) << key.keycode;
        for (const auto &held : modifiers) {
            const WindowKey sdl = TranslateSdlKey(key.scancode, held.sdl);
            const WindowKey x = TranslateXKey(key.keycode, held.x);
            EXPECT_EQ(sdl.action, x.action) << key.keycode << " " << held.x;
            EXPECT_EQ(sdl.keystroke, x.keystroke) << key.keycode << " " << held.x;
        }
    }
}

TEST(TerminalColours, XtermNearestOfTheCubeAndGreys) {
    struct Case {
        uint8_t red, green, blue, entry;
    };
    // Entries 16 to 231 are a cube, 16 + 36 r + 6 g + b, with steps 0, 95, 135, 175, 215 and 255;
    // 232 to 255 are greys from 8 up by 10. For 219, 109, 0 the nearest steps are 215, 95 and 0,
    // so 16 + 36 * 4 + 6 = 166. Level 128 is a grey exactly, 232 + 12 = 244.
    const Case cases[] = {
        {0, 0, 0, 16},        {255, 255, 255, 231}, {255, 0, 0, 196},    {0, 0, 255, 21},
        {95, 135, 175, 67},   {128, 128, 128, 244}, {8, 8, 8, 232},      {238, 238, 238, 255},
        {100, 100, 100, 241}, {219, 109, 0, 166},   {255, 182, 85, 215}, {146, 146, 170, 103},
        {47, 48, 47, 236},
    };
    for (const Case &test : cases) {
        EXPECT_EQ(TerminalColour(ColourDepth::Xterm256, test.red, test.green, test.blue),
                  test.entry)
            << int{test.red} << "," << int{test.green} << "," << int{test.blue};
    }
}

void ExpectArea(const ScreenArea &area, const ScreenArea &expected, const char *what) {
    EXPECT_EQ(area.x, expected.x) << what;
    EXPECT_EQ(area.y, expected.y) << what;
    EXPECT_EQ(area.width, expected.width) << what;
    EXPECT_EQ(area.height, expected.height) << what;
}

// The side that runs out first sets the size and the rest is split evenly. 1200 x 600 is limited
// by height: 600 * 4 / 3 = 800 wide, with (1200 - 800) / 2 = 200 on the left. 800 x 800 is limited
// by width, which gives 600 high and 100 above.
TEST(ScreenGeometry, FourByThreeFitsCentred) {
    ExpectArea(FitFourByThree(960, 720), {0, 0, 960, 720}, "960 x 720");
    ExpectArea(FitFourByThree(1200, 600), {200, 0, 800, 600}, "wide");
    ExpectArea(FitFourByThree(800, 800), {0, 100, 800, 600}, "tall");
    ExpectArea(FitFourByThree(1366, 768), {171, 0, 1024, 768}, "laptop");
}

TEST(ScreenGeometry, WindowScaleAndPrescale) {
    // Scale n needs room for 320n x 240n: 960 x 720 just allows 3, and one pixel less in width
    // drops it to 2. It stays at 3 even where 4 would fit, as on 1920 x 1080, and at 1 where not
    // even that fits.
    const int scales[][3] = {{1920, 1080, 3}, {1280, 1024, 3}, {960, 720, 3}, {959, 720, 2},
                             {800, 600, 2},   {640, 479, 1},   {200, 100, 1}};
    for (const auto &scale : scales) {
        EXPECT_EQ(DefaultWindowScale(scale[0], scale[1]), scale[2]) << scale[0] << "x" << scale[1];
    }
    // The prescale is the target over the source, rounded up and at least 1: 720 / 200 = 3.6 gives
    // 4, 961 / 320 gives 4, and 100 / 320 gives 1.
    const int prescales[][3] = {{320, 960, 3}, {200, 720, 4}, {320, 961, 4},
                                {200, 200, 1}, {320, 100, 1}, {200, 1200, 6}};
    for (const auto &prescale : prescales) {
        EXPECT_EQ(WholePrescale(prescale[0], prescale[1]), prescale[2])
            << prescale[0] << " to " << prescale[1];
    }
}

// A cell counts as twice as high as it is wide, so 24 rows are 48 units high and need 48 * 4 / 3 =
// 64 columns, with 8 left on each side of 80. Odd remainders round down: in 40 x 40 the picture
// has 15 rows, and (40 - 15) / 2 gives 12 above.
TEST(ScreenGeometry, TerminalCellsKeepFourByThree) {
    ExpectArea(TerminalPictureCells(80, 30), {0, 0, 80, 30}, "80 x 30");
    ExpectArea(TerminalPictureCells(80, 24), {8, 0, 64, 24}, "80 x 24");
    ExpectArea(TerminalPictureCells(200, 50), {33, 0, 133, 50}, "200 x 50");
    ExpectArea(TerminalPictureCells(40, 40), {0, 12, 40, 15}, "40 x 40");
}
} // namespace

// The terminal's colours, from COLORTERM and the real terminfo database.
TEST(TerminalColours, DepthComesFromColortermElseTerminfo) {
    // The values truecolor and 24bit outrank the terminal's name, while "yes" leaves the choice to
    // terminfo. An unknown terminal is drawn in 256 colours, so on a host whose terminfo lacks the
    // linux or xterm entry those rows fail.
    const struct {
        const char *colorterm, *term;
        bool draws;
        ColourDepth depth;
    } cases[] = {
        {"truecolor", "xterm-256color", true, ColourDepth::TrueColour},
        {"24bit", "linux", true, ColourDepth::TrueColour},
        {"yes", "xterm-256color", true, ColourDepth::Xterm256},
        {nullptr, "xterm-256color", true, ColourDepth::Xterm256},
        {nullptr, "rxvt-unicode", true, ColourDepth::Ansi16}, // terminfo: 88 colours
        {nullptr, "linux", true, ColourDepth::Ansi8},
        {nullptr, "xterm", true, ColourDepth::Ansi8},
        {nullptr, "no-such-terminal", true, ColourDepth::Xterm256},
        {nullptr, "vt100", false, ColourDepth::Xterm256},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(std::string(test.colorterm ? test.colorterm : "-") + " " + test.term);
        ColourDepth depth = ColourDepth::Xterm256;
        std::string cause;
        EXPECT_EQ(ChooseColourDepth(test.colorterm, test.term, &depth, &cause), test.draws);
        // The depth is compared only when the call returns true; otherwise the cause is checked,
        // and the depth in that row is unused.
        if (test.draws) {
            EXPECT_EQ(depth, test.depth);
        } else {
            EXPECT_EQ(cause, std::string("TERM=") + test.term + " shows no colours");
        }
    }
}

TEST(TerminalColours, EachDepthWritesItsOwnSgrForm) {
    const struct {
        ColourDepth depth;
        uint8_t red, green, blue;
        const char *sgr; // the colour as foreground, then as background
    } cases[] = {
        {ColourDepth::TrueColour, 219, 109, 0, "38;2;219;109;0;48;2;219;109;0"},
        {ColourDepth::Xterm256, 219, 109, 0, "38;5;166;48;5;166"},
        {ColourDepth::Ansi16, 255, 255, 85, "93;103"}, // bright yellow
        {ColourDepth::Ansi16, 170, 85, 0, "33;43"},    // brown
        {ColourDepth::Ansi8, 255, 255, 85, "37;47"},   // no bright colours: light grey
        {ColourDepth::Ansi8, 219, 109, 0, "33;43"},
        {ColourDepth::Ansi8, 0, 0, 0, "30;40"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.sgr);
        // The number has a meaning only together with its depth, being for instance palette entry
        // 166 for Xterm256, so both calls must get the same depth.
        const uint32_t colour = TerminalColour(test.depth, test.red, test.green, test.blue);
        std::string sgr;
        // The same colour is passed twice to show both forms: basic colour n is 30 + n as
        // foreground and 40 + n as background, bright ones 90 + n and 100 + n, so bright yellow, n
        // = 3, gives 93;103.
        AppendSgrColours(test.depth, colour, colour, &sgr);
        EXPECT_EQ(sgr, test.sgr);
    }
}
