// Parts of the emulated PC on their own: the DAC, the keyboard buffer and
// the teletype.
#include <algorithm>

#include <gtest/gtest.h>

#include "display/display_machine.h"
#include "linux/machine/screen_capture.h" // the text screen read back as text
#include "pc/bios/bios_font.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/video_bios.h"
#include "pc/dos/console_device.h"
#include "pc/hardware/text_screen.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"
#include "powered_on_pc.h"
#include "viewer/viewer_machine.h"

namespace {
using VgaDac = PoweredOnPc;
using KeyboardBuffer = PoweredOnPc;
using Teletype = PoweredOnPc;

// Nine levels from index 254 make three whole entries, the last of them entry 0, so the index must
// wrap as an eight-bit count and end at 1.
TEST_F(VgaDac, EveryThirdDataWriteMovesToTheNextEntryAndLevelsKeepSixBits) {
    WritePortByte(0x3C8, 254);
    // Only the low six bits of a level survive, so 0x40 reads back as 0 rather than as full
    // brightness.
    const uint8_t levels[] = {1, 2, 3, 0xFF, 0x40, 0x7F, 10, 20, 30};
    for (uint8_t level : levels) {
        WritePortByte(0x3C9, level);
    }
    EXPECT_EQ(DacPalette[254][0], 1);
    EXPECT_EQ(DacPalette[254][1], 2);
    EXPECT_EQ(DacPalette[254][2], 3);
    EXPECT_EQ(DacPalette[255][0], 0x3F);
    EXPECT_EQ(DacPalette[255][1], 0x00);
    EXPECT_EQ(DacPalette[255][2], 0x3F);
    EXPECT_EQ(DacPalette[0][0], 10); // 255 wraps to 0
    EXPECT_EQ(DacPalette[0][2], 30);
    EXPECT_EQ(DacWriteIndex, 1);
}

TEST_F(VgaDac, IndexWriteStartsAgainAtRed) {
    WritePortByte(0x3C8, 7);
    WritePortByte(0x3C9, 5);
    // Starts entry 9 from red again; if the colour position carried over from entry 7, 11 would
    // become its green.
    WritePortByte(0x3C8, 9); // abandons entry 7 after its red
    WritePortByte(0x3C9, 11);
    WritePortByte(0x3C9, 12);
    WritePortByte(0x3C9, 13);
    EXPECT_EQ(DacPalette[7][0], 5);
    EXPECT_EQ(DacPalette[9][0], 11);
    EXPECT_EQ(DacPalette[9][2], 13);
    EXPECT_EQ(DacWriteIndex, 10);
}

TEST_F(KeyboardBuffer, HoldsFifteenKeystrokesAndGivesTheOldestFirst) {
    KeyboardBufferFlush();
    for (uint16_t key = 1; key <= 15; key++) {
        EXPECT_TRUE(KeyboardBufferPut(key));
    }
    EXPECT_FALSE(KeyboardBufferPut(16)); // full: dropped
    EXPECT_EQ(KeyboardBufferCount(), 15);
    // The refused key must not displace an older one: 1 still comes out first and 15 last.
    for (uint16_t key = 1; key <= 15; key++) {
        EXPECT_EQ(KeyboardBufferTake(), key);
    }
    EXPECT_TRUE(KeyboardBufferEmpty());
}

TEST_F(KeyboardBuffer, BreakKeyEmptiesTheBufferThenLeavesOneEmptyKeystroke) {
    KeyboardBufferFlush();
    KeyboardBufferPut(0x1E61);
    KeyboardBufferPut(0x3062);
    PressBreakKey();
    // Stops on a wrong count, since the take below is meaningful only with a keystroke waiting.
    ASSERT_EQ(KeyboardBufferCount(), 1);
    EXPECT_EQ(KeyboardBufferTake(), 0x0000);
}

TEST_F(Teletype, TextModeWritesAtTheCursorAndScrollsPastTheLastRow) {
    BiosSetTextMode();
    Type("ab\rc\n");
    EXPECT_EQ(TextScreenAsText(), "cb\n");
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(CursorColumn, 1); // LF alone keeps the column
    BiosSetTextMode();
    for (int row = 0; row < 25; row++) {
        Type(row == 0 ? "first\r\n" : "x\r\n");
    }
    EXPECT_EQ(TextScreen[0][0].character, 'x'); // "first" scrolled away
    EXPECT_EQ(CursorRow, 24);
    std::string wrapped(80, 'w');
    // From a cleared screen with the cursor at the top left, 80 characters fill row 0 and the
    // 81st, 'z', has to wrap to row 1.
    BiosSetTextMode();
    Type((wrapped + "z").c_str());
    EXPECT_EQ(TextScreen[1][0].character, 'z');
}

// Cell (column, row) of mode 13h holds character's glyph in colour on entry 0.
void ExpectGlyph(int column, int row, char character, uint8_t colour) {
    // The cast keeps the index from going negative where char is signed and the character is above
    // 0x7F.
    const uint8_t *glyph = BiosFont8x8[static_cast<uint8_t>(character)];
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            // Cell (2, 1) starts at 8 * 320 + 16 = 2576, and 0x80 >> x tests the glyph's bits from
            // the left. Clear bits must give 0, so drawing a glyph also wipes what was under it.
            ASSERT_EQ(DisplayMemory[(row * 8 + y) * DisplayWidth + column * 8 + x],
                      (glyph[y] & (0x80 >> x)) != 0 ? colour : 0)
                << "'" << character << "' at cell (" << column << ", " << row << "), pixel (" << x
                << ", " << y << ")";
        }
    }
}

void ExpectCellFilled(int column, int row, uint8_t value) {
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            ASSERT_EQ(DisplayMemory[(row * 8 + y) * DisplayWidth + column * 8 + x], value)
                << "cell (" << column << ", " << row << "), pixel (" << x << ", " << y << ")";
        }
    }
}

TEST_F(Teletype, GraphicsModeDrawsGlyphsOverThePictureWrapsAndScrollsByACellRow) {
    BiosSetVideoMode(0x13);
    // 0xAB is neither the text colour 0x0F nor entry 0, so untouched picture, glyph and glyph
    // background can be told apart.
    memset(DisplayMemory, 0xAB, VisibleDisplayBytes); // a picture under the text
    Type("ab\bc\a\r\nd");
    ExpectGlyph(0, 0, 'a', 0x0F);
    ExpectGlyph(1, 0, 'c', 0x0F); // BS went back over 'b'; BEL drew nothing
    ExpectCellFilled(2, 0, 0xAB); // the picture beside the text is kept
    ExpectGlyph(0, 1, 'd', 0x0F);
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(CursorColumn, 1);
    Type((std::string(39, 'w') + "z").c_str()); // 40 cells a row: 'z' wraps
    ExpectGlyph(0, 2, 'z', 0x0F);
    // 22 line feeds take the cursor from row 2 to row 24, the last row, without scrolling yet.
    for (int row = 3; row < 25; row++) {
        Type("\n");
    }
    EXPECT_EQ(CursorRow, 24);
    Type("\r\ny"); // past the last row: everything moves up 8 lines, the new row on entry 0
    ExpectGlyph(0, 0, 'd', 0x0F);
    ExpectGlyph(0, 1, 'z', 0x0F);
    ExpectGlyph(0, 24, 'y', 0x0F);
    ExpectCellFilled(1, 24, 0);
    // Row 23 is the former row 24, which the line feeds reached without drawing, so it still shows
    // the picture.
    ExpectCellFilled(1, 23, 0xAB);
    EXPECT_EQ(CursorRow, 24);
}

TEST_F(Teletype, ConsoleWritesThroughTheTeletypeInTheConsoleColour) {
    BiosSetVideoMode(0x13);
    const char report[] = "Runtime error 002 at 0001:0040.\r\n";
    ConsoleWrite(report, sizeof report - 1);
    // The report has 31 visible characters, fewer than the 40 cells of a row, and the loop leaves
    // out its CR and LF.
    for (int column = 0; column < 31; column++) {
        ExpectGlyph(column, 0, report[column], ConsoleColour);
    }
    EXPECT_EQ(ConsoleColour, 0x0F);
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(CursorColumn, 0);
    BiosSetTextMode();
    ConsoleWrite("ok", 2);
    EXPECT_EQ(TextScreenAsText(), "ok\n");
    EXPECT_EQ(TextScreen[0][0].attribute, 0x07);
}

TEST_F(Teletype, ModeSetClearsTheScreenAndHomesTheCursor) {
    BiosSetTextMode();
    Type("abc");
    BiosSetVideoMode(GraphicsMode320x200);
    EXPECT_EQ(VideoMode, GraphicsMode320x200);
    EXPECT_EQ(CursorColumn, 0);
    // Equal counts mean that no visible byte is other than 0.
    EXPECT_EQ(std::count(DisplayMemory, DisplayMemory + VisibleDisplayBytes, 0),
              VisibleDisplayBytes);
    BiosSetTextMode();
    EXPECT_EQ(TextScreenAsText(), "");
    // Nothing was typed at this cell, so its attribute has to come from the mode set.
    EXPECT_EQ(TextScreen[3][3].attribute, 0x07);
}

} // namespace
