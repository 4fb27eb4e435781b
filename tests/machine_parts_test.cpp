// Parts of the emulated PC on their own: the DAC, the keyboard buffer, the
// error table, the teletype and the screen captures.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "display/display_machine.h"
#include "indexed_png.h"
#include "linux/dos_error_table.h"
#include "linux/screen_capture.h"
#include "pc/bios/bios_font.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/video_bios.h"
#include "pc/dos/console_device.h"
#include "pc/hardware/text_screen.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"
#include "picture_fixtures.h"
#include "powered_on_pc.h"
#include "screen/dac_levels.h"
#include "viewer/viewer_machine.h"

namespace {
using VgaDac = PoweredOnPc;
using KeyboardBuffer = PoweredOnPc;
using Teletype = PoweredOnPc;
using ScreenCapture = PoweredOnPc;

// The write index starts at 254, and each run of three data writes fills red, green and blue
// before the index moves on. Nine writes therefore fill entries 254, 255 and 0 and leave the index
// at 1.
TEST_F(VgaDac, EveryThirdDataWriteMovesToTheNextEntryAndLevelsKeepSixBits) {
    WritePortByte(0x3C8, 254);
    // The middle three levels show that the top two bits are dropped, not clamped: 0xFF and 0x7F
    // become 0x3F, but 0x40 becomes 0.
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

// A level is expected in the palette as soon as it is written: entry 7 has its red of 5 although
// its green and blue never come.
TEST_F(VgaDac, IndexWriteStartsAgainAtRed) {
    WritePortByte(0x3C8, 7);
    WritePortByte(0x3C9, 5);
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
    for (uint16_t key = 1; key <= 15; key++) {
        EXPECT_EQ(KeyboardBufferTake(), key);
    }
    EXPECT_TRUE(KeyboardBufferEmpty());
}

// A keystroke holds the scan code in its high byte and the character in its low byte, so 0x1E61 is
// 'a' and 0x3062 is 'b'.
TEST_F(KeyboardBuffer, BreakKeyEmptiesTheBufferThenLeavesOneEmptyKeystroke) {
    KeyboardBufferFlush();
    KeyboardBufferPut(0x1E61);
    KeyboardBufferPut(0x3062);
    PressBreakKey();
    ASSERT_EQ(KeyboardBufferCount(), 1);
    EXPECT_EQ(KeyboardBufferTake(), 0x0000);
}

TEST(DosErrorTable, HostErrorsBecomeDosCodes) {
    const struct {
        int hostError;
        // The call is part of the lookup because one host error can have two codes: EIO is 161
        // when reading but 162 when opening or closing.
        DosCall call;
        uint16_t code;
    } cases[] = {
        {ENOENT, DosCall::Open, 2},       {ENOTDIR, DosCall::Open, 3},
        {ENAMETOOLONG, DosCall::Open, 3}, {ELOOP, DosCall::Open, 3},
        {EMFILE, DosCall::Open, 4},       {ENFILE, DosCall::Open, 4},
        {EACCES, DosCall::Open, 5},       {EPERM, DosCall::Open, 5},
        {EROFS, DosCall::Open, 5},        {EISDIR, DosCall::Open, 5},
        {ETXTBSY, DosCall::Open, 5},      {ENXIO, DosCall::Open, 152},
        {ENODEV, DosCall::Open, 152},     {ENOMEDIUM, DosCall::Read, 152},
        {EIO, DosCall::Read, 161},        {EIO, DosCall::Open, 162},
        {EIO, DosCall::Close, 162},       {EBADF, DosCall::Close, 6},
        {EDOM, DosCall::Read, 162},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DosErrorFromHost(c.hostError, c.call), c.code) << strerror(c.hostError);
    }
}

// Sends each character up to the terminating zero, control characters included, so a zero byte
// cannot be typed with it.
void Type(const char *text) {
    for (; *text != 0; text++) {
        BiosTeletype(*text, 0x0F);
    }
}

TEST_F(Teletype, TextModeWritesAtTheCursorAndScrollsPastTheLastRow) {
    BiosSetTextMode();
    // 'a' and 'b' fill columns 0 and 1, CR goes back to 0, and 'c' replaces 'a' and leaves the
    // cursor at column 1.
    Type("ab\rc\n");
    EXPECT_EQ(TextScreenAsText(), "cb\n");
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(CursorColumn, 1); // LF alone keeps the column
    BiosSetTextMode();
    // 25 line feeds from row 0 are one more than the screen has room for: the last one, on row 24,
    // scrolls, and the second line's 'x' becomes row 0.
    for (int row = 0; row < 25; row++) {
        Type(row == 0 ? "first\r\n" : "x\r\n");
    }
    EXPECT_EQ(TextScreen[0][0].character, 'x'); // "first" scrolled away
    EXPECT_EQ(CursorRow, 24);
    std::string wrapped(80, 'w');
    BiosSetTextMode();
    Type((wrapped + "z").c_str());
    EXPECT_EQ(TextScreen[1][0].character, 'z');
}

// Cell (column, row) of mode 13h holds character's glyph in colour on entry 0.
void ExpectGlyph(int column, int row, char character, uint8_t colour) {
    const uint8_t *glyph = BiosFont8x8[static_cast<uint8_t>(character)];
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            // A cell is 8 x 8 pixels, so cell (0, 1) starts 8 lines down, at 8 * 320 = 2560. Bit 7
            // of a glyph byte is the leftmost pixel. A failed assertion leaves only this helper,
            // and the calling test goes on.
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
    memset(DisplayMemory, 0xAB, VisibleDisplayBytes); // a picture under the text
    Type("ab\bc\a\r\nd");
    ExpectGlyph(0, 0, 'a', 0x0F);
    ExpectGlyph(1, 0, 'c', 0x0F); // BS went back over 'b'; BEL drew nothing
    ExpectCellFilled(2, 0, 0xAB); // the picture beside the text is kept
    ExpectGlyph(0, 1, 'd', 0x0F);
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(CursorColumn, 1);
    // The cursor is at column 1 after 'd', so 39 characters fill columns 1 to 39 and 'z' is the
    // first on row 2.
    Type((std::string(39, 'w') + "z").c_str()); // 40 cells a row: 'z' wraps
    ExpectGlyph(0, 2, 'z', 0x0F);
    for (int row = 3; row < 25; row++) {
        Type("\n");
    }
    EXPECT_EQ(CursorRow, 24);
    Type("\r\ny"); // past the last row: everything moves up 8 lines, the new row on entry 0
    // One scroll takes 'd' from row 1 to 0 and 'z' from row 2 to 1; the old row 0 with 'a' and 'c'
    // is lost.
    ExpectGlyph(0, 0, 'd', 0x0F);
    ExpectGlyph(0, 1, 'z', 0x0F);
    ExpectGlyph(0, 24, 'y', 0x0F);
    ExpectCellFilled(1, 24, 0);
    ExpectCellFilled(1, 23, 0xAB);
    EXPECT_EQ(CursorRow, 24);
}

TEST_F(Teletype, ConsoleWritesThroughTheTeletypeInTheConsoleColour) {
    BiosSetVideoMode(0x13);
    const char report[] = "Runtime error 002 at 0001:0040.\r\n";
    // The array's size counts its terminating zero, which must not be written as a character.
    ConsoleWrite(report, sizeof report - 1);
    for (int column = 0; column < 31; column++) {
        ExpectGlyph(column, 0, report[column], ConsoleColour);
    }
    EXPECT_EQ(ConsoleColour, 0x0F);
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(CursorColumn, 0);
    BiosSetTextMode();
    ConsoleWrite("ok", 2);
    EXPECT_EQ(TextScreenAsText(), "ok\n");
    // The console colour shows in graphics only: in text mode the cell keeps attribute 0x07.
    EXPECT_EQ(TextScreen[0][0].attribute, 0x07);
}

TEST_F(Teletype, ModeSetClearsTheScreenAndHomesTheCursor) {
    BiosSetTextMode();
    Type("abc");
    BiosSetVideoMode(GraphicsMode320x200);
    EXPECT_EQ(VideoMode, GraphicsMode320x200);
    EXPECT_EQ(CursorColumn, 0);
    EXPECT_EQ(std::count(DisplayMemory, DisplayMemory + VisibleDisplayBytes, 0),
              VisibleDisplayBytes);
    BiosSetTextMode();
    EXPECT_EQ(TextScreenAsText(), "");
    EXPECT_EQ(TextScreen[3][3].attribute, 0x07);
}

// The value is level * 255 / 63 rounded: 32 gives 129.5 and so 130, and 63 reaches 255, where a
// shift by two bits would stop at 252.
TEST_F(ScreenCapture, DacLevelsBecomeTheNearestEightBitValue) {
    const struct {
        uint8_t level, value;
    } cases[] = {{0, 0}, {1, 4}, {9, 36}, {21, 85}, {32, 130}, {62, 251}, {63, 255}};
    for (const auto &c : cases) {
        EXPECT_EQ(DacLevelTo8Bit(c.level), c.value) << int(c.level);
    }
}

TEST_F(ScreenCapture, PngHoldsDisplayMemoryAndTheDacAsItsPalette) {
    BiosSetVideoMode(GraphicsMode320x200);
    for (int i = 0; i < VisibleDisplayBytes; i++) {
        DisplayMemory[i] = static_cast<uint8_t>(i * 7);
    }
    // Three different ramps, all within 0 to 63, expose swapped channels or entries: entry 17 has
    // red 17, green 46 and blue 4.
    for (int i = 0; i < 256; i++) {
        DacPalette[i][0] = static_cast<uint8_t>(i % 64);
        DacPalette[i][1] = static_cast<uint8_t>(63 - i % 64);
        DacPalette[i][2] = static_cast<uint8_t>(i / 4);
    }
    const TemporaryFolder temporary;
    const std::string &folder = temporary.path;
    std::string error;
    ASSERT_TRUE(WriteScreenPng(folder + "/screen.png", &error)) << error;

    IndexedPng png;
    ASSERT_TRUE(ReadIndexedPng(folder + "/screen.png", &png));
    EXPECT_EQ(png.width, 320u);
    EXPECT_EQ(png.height, 200u);
    ASSERT_EQ(png.palette.size(), 256u * 3);
    const std::vector<uint8_t> &pixels = png.pixels;
    const std::vector<uint8_t> &colours = png.palette;
    for (int i = 0; i < VisibleDisplayBytes; i += 997) {
        EXPECT_EQ(pixels[i], DisplayMemory[i]);
    }
    for (int entry = 0; entry < 256; entry += 17) {
        EXPECT_EQ(colours[entry * 3], DacLevelTo8Bit(DacPalette[entry][0]));
        EXPECT_EQ(colours[entry * 3 + 1], DacLevelTo8Bit(DacPalette[entry][1]));
        EXPECT_EQ(colours[entry * 3 + 2], DacLevelTo8Bit(DacPalette[entry][2]));
    }
}

TEST_F(ScreenCapture, TextKeepsRowsUpToTheLastWrittenTrimmed) {
    BiosSetTextMode();
    // Leading spaces stay and trailing ones go. The empty row between the two written ones gives
    // an empty line; the row the cursor ends on gives none.
    Type("  hello   \r\n\r\n x \r\n");
    EXPECT_EQ(TextScreenAsText(), "  hello\n\n x\n");
}
} // namespace

namespace {
// The order of a directory iteration is unspecified, hence the sort. Hidden names are listed too,
// so a leftover temporary file would show up.
std::vector<std::string> FolderNames(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Needed because the case name sorts on either side of "victim": "text.txt" before it, "wait.png"
// after.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ScreenCapture, IsANewFileRenamedOverItsNameNeverFollowingALinkThere) {
    BiosSetTextMode();
    Type("text\r\n");
    const struct {
        const char *name;
        bool (*write)(const std::string &, std::string *);
    } cases[] = {{"wait.png", WriteScreenPng}, {"text.txt", WriteTextScreenFile}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder temporary;
        const std::string victim = temporary.path + "/victim";
        const std::string capture = temporary.path + "/" + c.name;
        WriteBytes(victim, {'m', 'i', 'n', 'e'});
        // The capture's name is now a link to the victim, so a writer that opened the name
        // directly would overwrite "mine".
        ASSERT_EQ(symlink(victim.c_str(), capture.c_str()), 0);
        std::string error;
        ASSERT_TRUE(c.write(capture, &error)) << error;
        EXPECT_EQ(ReadBytes(victim), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
        struct stat status;
        // lstat looks at the name itself; stat would follow a link and report the victim as a
        // regular file.
        ASSERT_EQ(lstat(capture.c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_GT(status.st_size, 0);
        EXPECT_EQ(FolderNames(temporary.path), Sorted({c.name, "victim"}));

        // A name that cannot be replaced: false, and no temporary file left.
        ASSERT_EQ(unlink(capture.c_str()), 0);
        // A file cannot be renamed over a directory, which makes the last step of the writer fail.
        // The folder inside keeps it from being empty as well.
        ASSERT_EQ(mkdir(capture.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((capture + "/inside").c_str(), 0755), 0);
        EXPECT_FALSE(c.write(capture, &error));
        EXPECT_EQ(error.rfind(capture + ": ", 0), 0u) << error;
        EXPECT_EQ(FolderNames(temporary.path), Sorted({c.name, "victim"}));
    }
}
} // namespace
