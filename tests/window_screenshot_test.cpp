// Ctrl+F5's screenshots never overwrite a file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "linux/window/window_screenshot.h"
#include "picture_fixtures.h"
#include "powered_on_pc.h"

namespace {
using WindowScreenshot = PoweredOnPc;

// Width and height from the PNG's first chunk, IHDR, at byte 16.
std::string PngSize(const std::string &path) {
    const std::vector<uint8_t> png = ReadBytes(path);
    // A PNG has an 8-byte signature, then the chunk's length and its type at byte 12. Width and
    // height end at byte 24, so a shorter file can't be measured.
    if (png.size() < 24 || png[12] != 'I' || png[13] != 'H') {
        return "not a PNG";
    }
    // PNG numbers are big-endian: 00 00 01 40 is 320. The bytes are widened to unsigned first,
    // because a high byte shifted by 24 as an int could reach the sign bit.
    auto word = [&](size_t at) {
        return uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 |
               png[at + 3];
    };
    return std::to_string(word(16)) + "x" + std::to_string(word(20));
}

bool Exists(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// Number 1 is taken by its plain name and number 2 by its 4x3 name. Either one is enough to rule a
// number out, so the pair goes to 3 and the free halves of 1 and 2 stay unused.
TEST_F(WindowScreenshot, TakesTheFirstNumberFreeForBothNames) {
    const TemporaryFolder temporary;
    const std::string &folder = temporary.path;
    const std::vector<uint8_t> kept = {'k', 'e', 'e', 'p'};
    WriteBytes(folder + "/vgaview-0001.png", kept);
    WriteBytes(folder + "/vgaview-0002-4x3.png", kept);
    std::string names;
    std::string error;
    ASSERT_TRUE(SaveWindowScreenshot(folder, &names, &error)) << error;
    EXPECT_EQ(names, folder + "/vgaview-0003.png " + folder + "/vgaview-0003-4x3.png");
    EXPECT_EQ(ReadBytes(folder + "/vgaview-0001.png"), kept);
    EXPECT_EQ(ReadBytes(folder + "/vgaview-0002-4x3.png"), kept);
    EXPECT_FALSE(Exists(folder + "/vgaview-0001-4x3.png"));
    EXPECT_FALSE(Exists(folder + "/vgaview-0002.png"));
    EXPECT_EQ(PngSize(folder + "/vgaview-0003.png"), "320x200");
    // 320 times 5 by 200 times 6, which gives the 4:3 shape.
    EXPECT_EQ(PngSize(folder + "/vgaview-0003-4x3.png"), "1600x1200");

    ASSERT_TRUE(SaveWindowScreenshot(folder, &names, &error)) << error;
    EXPECT_EQ(names, folder + "/vgaview-0004.png " + folder + "/vgaview-0004-4x3.png");
}

TEST_F(WindowScreenshot, AFolderThatCannotBeWrittenIsReported) {
    std::string names;
    std::string error;
    EXPECT_FALSE(SaveWindowScreenshot("/nonexistent-folder", &names, &error));
    EXPECT_NE(error.find("/nonexistent-folder"), std::string::npos);
}
} // namespace
