// The words a desktop's person is shown when vgaview fails before the run,
// and the window's title: lines that fit the screen, names that hold no
// control character raw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/failure_screen.h"
#include "desktop/window_title.h"

namespace {
const std::vector<std::string> Heading = {"vgaview cannot show the", "picture:", ""};
const std::vector<std::string> Ending = {"", "Press a key or close the", "window."};
} // namespace

// At 24 columns: broken between words, a word longer than a line broken
// where it must, every line within the width.
TEST(FailureScreen, TheReasonBrokenBetweenWordsWithinTheWidth) {
    const struct {
        std::string reason;
        std::vector<std::string> lines;
    } cases[] = {
        {"short", {"short"}},
        {"photo.jpg: the JPEG cannot be decoded", {"photo.jpg: the JPEG", "cannot be decoded"}},
        {"exactly twenty-four ch.s and more", {"exactly twenty-four ch.s", "and more"}},
        {"/home/someone/Pictures/holiday.jpg: no such file",
         {"/home/someone/Pictures/h", "oliday.jpg: no such file"}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.reason);
        std::vector<std::string> expected = Heading;
        expected.insert(expected.end(), test.lines.begin(), test.lines.end());
        expected.insert(expected.end(), Ending.begin(), Ending.end());
        const std::vector<std::string> lines = FailureScreenLines(test.reason, 24);
        EXPECT_EQ(lines, expected);
        for (const std::string &line : lines) {
            EXPECT_LE(line.size(), 24u) << line;
        }
    }
}

TEST(WindowTitle, ThePicturesNameAndVgaviewItsControlCharactersQuoted) {
    const struct {
        std::string name, title;
    } cases[] = {
        {"train.tga", "train.tga - vgaview"},
        {"my holiday.jpg", "my holiday.jpg - vgaview"}, // quoted for no shell here
        {"evil\033[31mRED.tga", "'evil'$'\\033''[31mRED.tga' - vgaview"},
        {"tab\there.png", "'tab'$'\\t''here.png' - vgaview"},
    };
    for (const auto &test : cases) {
        EXPECT_EQ(WindowTitle(test.name), test.title) << test.name;
    }
}
