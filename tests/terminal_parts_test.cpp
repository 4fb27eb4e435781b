// The terminal view's pure parts: what the terminal's bytes become as keys,
// which colour a DAC colour is drawn in, the colour depth it is told, what
// tmux says of itself, and the half blocks.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "linux/terminal/block_encoder.h"
#include "linux/terminal/terminal_colours.h"
#include "linux/terminal/terminal_keys.h"
#include "linux/terminal/tmux_settings.h"

namespace {
struct TerminalCase {
    const char *bytes;
    bool final;
    std::vector<uint16_t> keystrokes;
    size_t left; // bytes still pending
};

TEST(TerminalKeys, BytesAndSequencesAreBiosKeystrokes) {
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
        DecodeTerminalKeys(&pending, test.final, &keystrokes);
        EXPECT_EQ(keystrokes, test.keystrokes) << testing::PrintToString(test.bytes);
        EXPECT_EQ(pending.size(), test.left) << testing::PrintToString(test.bytes);
    }
}

TEST(TerminalColours, XtermNearestOfTheCubeAndGreys) {
    struct Case {
        uint8_t red, green, blue, entry;
    };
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
} // namespace

// The terminal's colours, from COLORTERM and the real terminfo database.
TEST(TerminalColours, DepthComesFromColortermElseTerminfo) {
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
        const uint32_t colour = TerminalColour(test.depth, test.red, test.green, test.blue);
        std::string sgr;
        AppendSgrColours(test.depth, colour, colour, &sgr);
        EXPECT_EQ(sgr, test.sgr);
    }
}

namespace {
// A terminal of the test's own for what the block encoder writes: cursor
// positions, 24-bit SGR colours, lower and left half blocks and spaces;
// each cell holds its colours as top << 32 | bottom, or SplitDown | left <<
// 32 | right, a space its background twice.
const uint64_t SplitDown = uint64_t{1} << 63;
struct CellGrid {
    int columns, rows;
    std::vector<uint64_t> cells;
};

void PlayOnGrid(const std::string &bytes, CellGrid *grid) {
    int row = 0, column = 0;
    uint64_t foreground = 0, background = 0;
    const std::string lowerHalf = "\xE2\x96\x84", leftHalf = "\xE2\x96\x8C";
    auto put = [&](uint64_t top, uint64_t bottom) {
        ASSERT_LT(row, grid->rows);
        ASSERT_LT(column, grid->columns) << "a cell past the right edge";
        grid->cells[static_cast<size_t>(row * grid->columns + column)] = top << 32 | bottom;
        column++;
    };
    for (size_t at = 0; at < bytes.size();) {
        if (bytes.compare(at, 2, "\x1b[") == 0) {
            const size_t end = bytes.find_first_of("Hm", at);
            ASSERT_NE(end, std::string::npos);
            std::vector<int> numbers(1, 0);
            for (size_t c = at + 2; c < end; c++) {
                if (bytes[c] == ';') {
                    numbers.push_back(0);
                } else {
                    numbers.back() = numbers.back() * 10 + (bytes[c] - '0');
                }
            }
            if (bytes[end] == 'H') {
                row = numbers[0] - 1;
                column = numbers.size() > 1 ? numbers[1] - 1 : 0;
            } else {
                for (size_t n = 0; n < numbers.size(); n++) {
                    if ((numbers[n] == 38 || numbers[n] == 48) && n + 4 < numbers.size() &&
                        numbers[n + 1] == 2) {
                        const uint64_t colour = static_cast<uint64_t>(
                            numbers[n + 2] << 16 | numbers[n + 3] << 8 | numbers[n + 4]);
                        (numbers[n] == 38 ? foreground : background) = colour;
                        n += 4;
                    }
                }
            }
            at = end + 1;
        } else if (bytes.compare(at, 3, lowerHalf) == 0) {
            put(background, foreground);
            at += 3;
        } else if (bytes.compare(at, 3, leftHalf) == 0) {
            put(SplitDown >> 32 | foreground, background);
            at += 3;
        } else if (bytes[at] == ' ') {
            put(background, background);
            at++;
        } else if (bytes.compare(at, 2, "\r\n") == 0) {
            row++;
            column = 0;
            at += 2;
        } else {
            FAIL() << "unexpected byte " << int{static_cast<unsigned char>(bytes[at])};
        }
    }
}

// The screen with a few cells' pixels changed: what is drawn anew, played
// over what was drawn before, is what a whole drawing shows.
TEST(BlockEncoder, ChangedCellsAreDrawnAtTheirPlace) {
    const struct {
        const char *what;
        std::vector<std::pair<int, int>> corners; // 4 x 4 screen pixels from each, to entry 9
    } cases[] = {
        {"one cell", {{100, 50}}},
        {"two cells of a row, apart", {{20, 0}, {200, 0}}},
        {"two cells of a column", {{160, 10}, {160, 150}}},
        {"neighbours", {{40, 80}, {44, 80}, {48, 80}}},
        {"the last cell of a row, then the next row's first", {{316, 16}, {0, 24}}},
    };
    uint8_t palette[256][3] = {};
    for (int entry = 0; entry < 256; entry++) {
        palette[entry][0] = static_cast<uint8_t>(entry % 64);
        palette[entry][1] = static_cast<uint8_t>(entry / 4);
        palette[entry][2] = static_cast<uint8_t>(63 - entry % 64);
    }
    for (const bool halfBlocks : {true, false}) {
        for (const auto &test : cases) {
            SCOPED_TRACE(std::string(test.what) + (halfBlocks ? ", half blocks" : ", spaces"));
            std::vector<uint8_t> memory(65536, 1);
            BlockView view = {};
            view.colours = ColourDepth::TrueColour;
            view.halfBlocks = halfBlocks;
            view.cells = TerminalPictureCells(80, 30);
            SetBlockColours(&view, palette);
            CellGrid grid = {80, 30, std::vector<uint64_t>(80 * 30, 0)};
            std::string bytes;
            EncodeBlocks(memory.data(), &view, &bytes);
            PlayOnGrid(bytes, &grid);
            for (const auto &[x, y] : test.corners) {
                for (int line = y; line < y + 4 && line < 200; line++) {
                    for (int column = x; column < x + 4 && column < 320; column++) {
                        memory[static_cast<size_t>(line * 320 + column)] = 9;
                    }
                }
            }
            bytes.clear();
            EncodeBlocks(memory.data(), &view, &bytes);
            EXPECT_LT(bytes.size(), 60 * test.corners.size() + 40) << "more than the changed cells";
            PlayOnGrid(bytes, &grid);

            BlockView whole = view;
            ForgetBlocks(&whole);
            CellGrid expected = {80, 30, std::vector<uint64_t>(80 * 30, 0)};
            bytes.clear();
            EncodeBlocks(memory.data(), &whole, &bytes);
            PlayOnGrid(bytes, &expected);
            int wrong = 0;
            for (size_t cell = 0; cell < grid.cells.size(); cell++) {
                wrong += grid.cells[cell] != expected.cells[cell];
            }
            EXPECT_EQ(wrong, 0) << "cells unlike the whole drawing";
            EXPECT_NE(grid.cells, std::vector<uint64_t>(80 * 30, grid.cells[0]))
                << "nothing changed: the case shows nothing";
        }
    }
}
} // namespace

namespace {
// A black screen with a few pixels white: each half cell the mean of what
// it covers, so a line thinner than a cell still shows, fainter; the cell
// split across or down, whichever shows its pixels better.
TEST(BlockEncoder, EachHalfCellIsTheMeanOfThePixelsItCovers) {
    const struct {
        const char *what;
        ScreenArea cells;
        std::vector<std::pair<int, int>> white; // from (x, y) to (x + width, y + height)
        std::vector<std::pair<int, int>> sizes;
        int column, row;
        uint64_t colours; // the cell's top << 32 | bottom, 0xRRGGBB each
    } cases[] = {
        // 80 x 50 cells of 4 x 4 pixels: each half cell 4 x 2, or 2 x 4.
        {"nothing", {0, 0, 80, 50}, {}, {}, 0, 0, 0},
        // The left half 1 pixel of 2 white; the top half would be 1 of 4.
        {"a line a pixel wide",
         {0, 0, 80, 50},
         {{0, 0}},
         {{1, 200}},
         0,
         7,
         SplitDown | 0x808080'00000000},
        {"next to it", {0, 0, 80, 50}, {{0, 0}}, {{1, 200}}, 1, 7, 0},
        {"a line a pixel high", {0, 0, 80, 50}, {{0, 0}}, {{320, 1}}, 40, 0, 0x808080'00000000},
        {"a line down the middle",
         {0, 0, 80, 50},
         {{6, 0}},
         {{1, 200}},
         1,
         3,
         SplitDown | 0x000000'00808080},
        {"one pixel of 8", {0, 0, 80, 50}, {{5, 3}}, {{1, 1}}, 1, 0, 0x000000'00202020},
        {"a quarter", {0, 0, 80, 50}, {{4, 2}}, {{2, 2}}, 1, 0, 0x000000'00808080},
        {"all of it", {0, 0, 80, 50}, {{4, 0}}, {{4, 4}}, 1, 0, 0xFFFFFF'00FFFFFF},
        // 64 x 30: 5 x 3 1/3 pixels, line 3 a third in the top half cell,
        // two thirds in the bottom one: 255 / 50 and 255 / 25.
        {"a pixel split", {0, 0, 64, 30}, {{2, 3}}, {{1, 1}}, 0, 0, 0x050505'000A0A0A},
        // Placed anywhere, the same.
        {"cells off the corner",
         {3, 2, 80, 50},
         {{0, 0}},
         {{1, 200}},
         0,
         7,
         SplitDown | 0x808080'00000000},
    };
    uint8_t palette[256][3] = {};
    palette[1][0] = palette[1][1] = palette[1][2] = 63;
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<uint8_t> memory(65536, 0);
        for (size_t area = 0; area < test.white.size(); area++) {
            const auto [x, y] = test.white[area];
            const auto [width, height] = test.sizes[area];
            for (int line = y; line < y + height; line++) {
                for (int column = x; column < x + width; column++) {
                    memory[static_cast<size_t>(line * 320 + column)] = 1;
                }
            }
        }
        BlockView view = {};
        view.colours = ColourDepth::TrueColour;
        view.halfBlocks = true;
        view.cells = test.cells;
        SetBlockColours(&view, palette);
        std::string bytes;
        EncodeBlocks(memory.data(), &view, &bytes);
        CellGrid grid = {100, 60, std::vector<uint64_t>(100 * 60, ~uint64_t{0})};
        PlayOnGrid(bytes, &grid);
        const int row = test.cells.y + test.row, column = test.cells.x + test.column;
        EXPECT_EQ(grid.cells[static_cast<size_t>(row * 100 + column)], test.colours)
            << std::hex << grid.cells[static_cast<size_t>(row * 100 + column)];
    }
}
} // namespace

namespace {
// What `tmux display-message -p` writes for the settings' format.
TEST(TmuxSettings, PassthroughAndTheClientsDirectColour) {
    const struct {
        const char *line;
        bool known, passthrough, directColour;
    } cases[] = {
        {"0 256,bpaste,ccolour,clipboard,cstyle,extkeys,focus,margins,mouse,rectfill,RGB,"
         "strikethrough,title\n",
         true, false, true}, // tmux 3.3's defaults, in xterm
        {"1 bpaste,ccolour,clipboard,cstyle,focus,title\n", true, true, false},
        {"0 \n", true, false, false}, // no client attached
        {"on RGB\n", true, true, true},
        {"off 256,RGBX\n", true, false, false},
        {"all title,RGB\n", true, true, true},
        {" RGB\n", true, true, true}, // before 3.3: no such option, all passed through
        {"", false, false, false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.line));
        const TmuxSettings settings = ReadTmuxSettings(test.line);
        EXPECT_EQ(settings.known, test.known);
        EXPECT_EQ(settings.passthrough, test.passthrough);
        EXPECT_EQ(settings.directColour, test.directColour);
    }
}
} // namespace
