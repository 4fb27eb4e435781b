// The screen captures: display memory and the DAC as PNG, the text screen
// as text, each file written whole.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "display/display_machine.h"
#include "indexed_png.h"
#include "linux/machine/screen_capture.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"
#include "picture_fixtures.h"
#include "powered_on_pc.h"
#include "screen/dac_levels.h"

namespace {
using ScreenCapture = PoweredOnPc;

TEST_F(ScreenCapture, DacLevelsBecomeTheNearestEightBitValue) {
    // The values are level * 255 / 63 rounded: 32 gives 129.5 and so 130, 62 gives 250.95 and so
    // 251. The ends stay exact, 0 to 0 and 63 to 255.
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
        // The product wraps at 256, and as 7 is odd, 256 bytes in a row all differ, so a shifted
        // or repeated stretch would show.
        DisplayMemory[i] = static_cast<uint8_t>(i * 7);
    }
    for (int i = 0; i < 256; i++) {
        // Three different ramps, each within the DAC's 0 to 63, tell the channels apart: entry 17
        // is 17, 46, 4.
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
    // A step of 997 is three rows of 320 and 37 more, so the samples move across the columns as
    // they go down.
    for (int i = 0; i < VisibleDisplayBytes; i += 997) {
        EXPECT_EQ(pixels[i], DisplayMemory[i]);
    }
    // Fifteen steps of 17 make 255, so the first and the last entry are both compared.
    for (int entry = 0; entry < 256; entry += 17) {
        EXPECT_EQ(colours[entry * 3], DacLevelTo8Bit(DacPalette[entry][0]));
        EXPECT_EQ(colours[entry * 3 + 1], DacLevelTo8Bit(DacPalette[entry][1]));
        EXPECT_EQ(colours[entry * 3 + 2], DacLevelTo8Bit(DacPalette[entry][2]));
    }
}

TEST_F(ScreenCapture, TextKeepsRowsUpToTheLastWrittenTrimmed) {
    BiosSetTextMode();
    Type("  hello   \r\n\r\n x \r\n");
    // Leading spaces and the empty row between stay; trailing spaces and the rows below the x go,
    // and each row ends in a bare newline.
    EXPECT_EQ(TextScreenAsText(), "  hello\n\n x\n");
}
} // namespace

namespace {
std::vector<std::string> FolderNames(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives names in no particular order, so they are sorted to be compared.
    std::sort(names.begin(), names.end());
    return names;
}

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
        ASSERT_EQ(symlink(victim.c_str(), capture.c_str()), 0);
        std::string error;
        ASSERT_TRUE(c.write(capture, &error)) << error;
        // Opening the capture's name for writing would have gone through the link and changed this
        // file.
        EXPECT_EQ(ReadBytes(victim), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
        struct stat status;
        // lstat looks at the name itself; stat would follow a link left there and report the
        // victim, a regular file too.
        ASSERT_EQ(lstat(capture.c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_GT(status.st_size, 0);
        EXPECT_EQ(FolderNames(temporary.path), Sorted({c.name, "victim"}));

        // A name that cannot be replaced: false, and no temporary file left.
        ASSERT_EQ(unlink(capture.c_str()), 0);
        ASSERT_EQ(mkdir(capture.c_str(), 0755), 0);
        // With something inside, the folder can neither be replaced by renaming a file over it nor
        // be removed as an empty one.
        ASSERT_EQ(mkdir((capture + "/inside").c_str(), 0755), 0);
        EXPECT_FALSE(c.write(capture, &error));
        // rfind from position 0 matches only at the start: the message must begin with the
        // capture's path.
        EXPECT_EQ(error.rfind(capture + ": ", 0), 0u) << error;
        EXPECT_EQ(FolderNames(temporary.path), Sorted({c.name, "victim"}));
    }
}
} // namespace
