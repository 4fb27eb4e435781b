// The built vgaview end to end, seen through its captures, output and status.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "indexed_png.h"
#include "pc/hardware/vga_memory.h"
#include "picture_fixtures.h"
#include "program_folder.h"
#include "program_process.h"
#include "screen_expectations.h"

namespace {
const std::string Vgaview = VGAVIEW_PROGRAM;
const std::string SamplePicture = SAMPLE_PICTURE;
// A run the program ended with 0 whose capture could not be written (sysexits' EX_CANTCREAT).
const int CaptureFailedStatusForTests = 73;

// Each test puts train.tga, or nothing, into the folder, starts the program there with no display,
// waits for its exit status and then reads what it left under capture. With keepInput false the
// key wait ends by itself, so a run that shows a picture finishes with no key sent; with true it
// lasts until a signal ends it.
class VgaviewProgram : public ProgramFolder {
  protected:
    ProgramProcess Start(bool keepInput = false) {
        return StartProgram(Vgaview, folder, {"VGAVIEW_DISPLAY=none", "VGAVIEW_CAPTURE=" + capture},
                            keepInput);
    }
    IndexedPng Capture(const std::string &name) {
        IndexedPng png;
        // An ASSERT cannot be used in a function that returns a value, so a failed read is
        // recorded and the test goes on with whatever png holds. A caller that indexes pixels has
        // to assert their number first.
        EXPECT_TRUE(ReadIndexedPng(capture + "/" + name, &png)) << name;
        return png;
    }
    bool Captured(const std::string &name) {
        return access((capture + "/" + name).c_str(), F_OK) == 0;
    }
};

// The colour of each 3-3-2 entry as the capture writes it.
void ExpectThreeThreeTwoPalette(const IndexedPng &png) {
    // 256 entries of three bytes. A failed ASSERT leaves only this helper, not the test that
    // called it.
    ASSERT_EQ(png.palette.size(), 768u);
    // Three bits spread over 0 to 255 and rounded: level 3 is 3 * 255 / 7, so 109. Blue has two
    // bits, in steps of 85.
    const uint8_t redGreen[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    const uint8_t blue[4] = {0, 85, 170, 255};
    for (int i = 0; i < 256; i++) {
        // Red is the top three bits, green the next three, blue the last two: entry 0xB6 is 101
        // 101 10, so 182, 182, 170.
        ASSERT_EQ(png.palette[i * 3], redGreen[i >> 5]) << i;
        ASSERT_EQ(png.palette[i * 3 + 1], redGreen[(i >> 2) & 7]) << i;
        ASSERT_EQ(png.palette[i * 3 + 2], blue[i & 3]) << i;
    }
}

// The shown colour of file row fileRow, pixel x, through the palette.
void ExpectShown(const IndexedPng &png, const std::vector<uint8_t> &picture, int y, int x) {
    // The file holds its rows bottom up, so screen row 0 is file row 199; each pixel is blue,
    // green, red.
    const uint8_t *bgr = PictureRowPixel(picture, 199 - y, x);
    // Screen rows 0 to 98 are shown 64 brighter, capped at 255; row 99 is the first left as it is.
    const int lift = y < 99 ? 64 : 0;
    const int index = png.pixels[y * DisplayWidth + x];
    // Only the bits a 3-3-2 entry can keep are compared, three of red and green and two of blue. A
    // red of 200 in the upper rows becomes 264, capped to 255, and must land on level 7; a blue of
    // 100 becomes 164, level 2, shown as 170.
    EXPECT_EQ(png.palette[index * 3] >> 5, std::min(bgr[2] + lift, 255) >> 5) << x << "," << y;
    EXPECT_EQ(png.palette[index * 3 + 1] >> 5, std::min(bgr[1] + lift, 255) >> 5) << x << "," << y;
    EXPECT_EQ(png.palette[index * 3 + 2] >> 6, std::min(bgr[0] + lift, 255) >> 6) << x << "," << y;
}

TEST_F(VgaviewProgram, SamplePictureIsShownWithItsUpperRowsBrighter) {
    const std::vector<uint8_t> picture = ReadBytes(SamplePicture);
    ASSERT_EQ(picture.size(), FullPictureBytes);
    WriteBytes(folder + "/train.tga", picture);
    ProgramProcess run = Start();
    EXPECT_EQ(WaitForProgram(&run, 20), 0);
    EXPECT_EQ(ReadText(run.outputPath), "");
    const IndexedPng wait = Capture("wait.png");
    ASSERT_EQ(wait.pixels.size(), size_t{VisibleDisplayBytes});
    ExpectThreeThreeTwoPalette(wait);
    // Rows 98 and 99 lie on either side of the edge of the brighter part, so an edge one row off
    // would show.
    for (int y : {0, 50, 98, 99, 150, 199}) {
        for (int x : {0, 100, 260, 319}) {
            ExpectShown(wait, picture, y, x);
        }
    }
    // Row 98 is brighter than row 99 across the sky, which is smooth there.
    long sum98 = 0, sum99 = 0;
    // Pixels are palette entries, whose order is not one of brightness, so the sums are taken over
    // the colours they stand for.
    for (int x = 0; x < 200; x++) {
        const int i98 = wait.pixels[98 * DisplayWidth + x],
                  i99 = wait.pixels[99 * DisplayWidth + x];
        sum98 += wait.palette[i98 * 3] + wait.palette[i98 * 3 + 1] + wait.palette[i98 * 3 + 2];
        sum99 += wait.palette[i99 * 3] + wait.palette[i99 * 3 + 1] + wait.palette[i99 * 3 + 2];
    }
    EXPECT_GT(sum98, sum99);
    EXPECT_EQ(ReadText(capture + "/text.txt"), "");
    // Checked apart from its content, so that a text.txt never written cannot pass for an empty
    // one.
    EXPECT_TRUE(Captured("text.txt"));
    EXPECT_FALSE(Captured("exit.png"));
}

// Headless too, the report is on the PC's screen, as DOS's console draws it.
TEST_F(VgaviewProgram, MissingPictureReportsCode2OnTheEmptyGraphicsScreen) {
    ProgramProcess run = Start();
    EXPECT_EQ(WaitForProgram(&run, 20), 2);
    EXPECT_EQ(ReadText(run.outputPath), Report(2, OpenFailed));
    EXPECT_EQ(ReadText(run.errorPath), "");
    const IndexedPng screen = Capture("exit.png");
    ExpectThreeThreeTwoPalette(screen);
    ExpectFailureScreen(screen.pixels.data(), {}, 0, Report(2, OpenFailed));
    EXPECT_FALSE(Captured("wait.png"));
    EXPECT_FALSE(Captured("text.txt"));
}

TEST_F(VgaviewProgram, ShortPictureReportsCode100AfterTheRowsItHolds) {
    const std::vector<uint8_t> full = TestPicture();
    std::vector<uint8_t> picture = full;
    // 120 whole rows and 7 bytes of the next. Drawn from the bottom up, the whole rows fill screen
    // rows 199 to 80.
    picture.resize(PictureHeaderBytes + 120 * PictureRowBytes + 7);
    WriteBytes(folder + "/train.tga", picture);
    ProgramProcess run = Start();
    EXPECT_EQ(WaitForProgram(&run, 20), 100);
    EXPECT_EQ(ReadText(run.outputPath), "Runtime error 100 at 0001:00B6.\r\n");
    const IndexedPng screen = Capture("exit.png");
    ASSERT_EQ(screen.pixels.size(), size_t{VisibleDisplayBytes});
    for (int x : {0, 319}) {
        ExpectShown(screen, full, 199, x);
        ExpectShown(screen, full, 80, x); // the 120th row, the last drawn
        // The row cut short leaves no pixel on the screen, not even at x = 0, whose three bytes
        // are in the file.
        EXPECT_EQ(screen.pixels[79 * DisplayWidth + x], 0);
    }
}

TEST_F(VgaviewProgram, SignalsDuringTheKeyWait) {
    const struct {
        const char *name;
        int signal;
        const char *text; // text.txt, or null when the display stays in mode 13h
    } cases[] = {
        {"SIGINT is the system's interruption", SIGINT, nullptr},
        {"SIGQUIT is the break key", SIGQUIT, "^C\n"},
    };
    const std::vector<uint8_t> picture = TestPicture();
    WriteBytes(folder + "/train.tga", picture);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A wait.png left by the case before would end the wait below at once, and the signal
        // would come before the key wait.
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        ProgramProcess run = Start(true); // standard input stays open: no key comes
        ASSERT_TRUE(WaitForFile(capture + "/wait.png", 20));
        kill(run.pid, c.signal);
        EXPECT_EQ(WaitForProgram(&run, 20), 255);
        EXPECT_EQ(ReadText(run.outputPath), "");
        if (c.text != nullptr) {
            EXPECT_EQ(ReadText(capture + "/text.txt"), c.text);
        } else {
            const IndexedPng screen = Capture("exit.png");
            ASSERT_EQ(screen.pixels.size(), size_t{VisibleDisplayBytes});
            ExpectShown(screen, picture, 0, 5);
        }
    }
}

TEST_F(VgaviewProgram, UnusableSettingsStopItBeforeTheProgramStarts) {
    // A good picture, so that status 1 can only come from the setting; it also serves as the path
    // that is not a folder.
    WriteBytes(folder + "/train.tga", TestPicture());
    const std::string readOnly = folder + "/read-only";
    // No one has write permission, but root is not held to that, so this case depends on the run
    // not being root's.
    mkdir(readOnly.c_str(), 0555);
    chmod(folder.c_str(), 0755); // reachable when run as nobody
    const struct {
        std::string setting, message;
    } cases[] = {
        {"VGAVIEW_CAPTURE=" + readOnly,
         "vgaview: VGAVIEW_CAPTURE=" + readOnly + ": Permission denied\n"},
        {"VGAVIEW_DISPLAY=vga",
         "vgaview: VGAVIEW_DISPLAY=vga is not a display (use: window, terminal or none)\n"},
        {"VGAVIEW_CAPTURE=" + folder + "/missing",
         "vgaview: VGAVIEW_CAPTURE=" + folder + "/missing: No such file or directory\n"},
        {"VGAVIEW_CAPTURE=" + folder + "/train.tga",
         "vgaview: VGAVIEW_CAPTURE=" + folder + "/train.tga: not a folder\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        // Started without the settings Start adds, so the one under test stands alone.
        ProgramProcess run = StartProgram(Vgaview, folder, {c.setting}, false, true);
        EXPECT_EQ(WaitForProgram(&run, 20), 1);
        EXPECT_EQ(ReadText(run.errorPath), c.message);
        EXPECT_EQ(ReadText(run.outputPath), "");
    }
}
} // namespace

TEST_F(VgaviewProgram, StandardStreamsClosedOrGone) {
    const struct {
        const char *name;
        OddStream odd;
        bool picture;
        int status;
    } cases[] = {
        // Its descriptors must not land on 0, nor the key wait read them: the end of input.
        {"standard input closed", OddStream::InputClosed, true, 0},
        {"standard output closed, the report not written", OddStream::OutputClosed, false, 2},
        // A failed write, as on DOS: no death by SIGPIPE, the program's status.
        {"standard output a pipe whose reader has gone", OddStream::OutputPipeGone, false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is shared by the cases, and a picture left from the one before would turn the
        // expected status 2 into 0.
        unlink((folder + "/train.tga").c_str());
        if (c.picture) {
            WriteBytes(folder + "/train.tga", TestPicture());
        }
        ProgramProcess run = StartProgramWith(Vgaview, folder, {"VGAVIEW_DISPLAY=none"}, c.odd);
        EXPECT_EQ(WaitForProgram(&run, 20), c.status);
        EXPECT_EQ(ReadText(run.errorPath), "");
    }
}

TEST_F(VgaviewProgram, FifoWithNoWriterYetIsWaitedForAndCtrlCEndsTheWait) {
    // Opening a FIFO to read blocks until some process opens it to write, and here none does.
    ASSERT_EQ(mkfifo((folder + "/train.tga").c_str(), 0644), 0);
    ProgramProcess run = Start(true);
    // Half a second with no writer: the run still waits, no end of file is made up.
    const timespec half = {0, 500 * 1000 * 1000};
    nanosleep(&half, nullptr);
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs and its pid once it has ended.
    EXPECT_EQ(waitpid(run.pid, &status, WNOHANG), 0) << "ended with " << status;
    kill(run.pid, SIGINT);
    EXPECT_EQ(WaitForProgram(&run, 20), 255);
    EXPECT_EQ(ReadText(run.outputPath), "");
    EXPECT_FALSE(Captured("wait.png"));
}

TEST_F(VgaviewProgram, CaptureThatCannotBeWrittenIsNoSuccess) {
    const struct {
        const char *blocked; // a folder under the capture's name, so no user can write it
        bool picture;
        int status;
    } cases[] = {
        {"wait.png", true, CaptureFailedStatusForTests},
        {"text.txt", true, CaptureFailedStatusForTests},
        {"exit.png", false, 2}, // the program's own failure is kept
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.blocked);
        // Also clears the folder that blocked the case before, which would otherwise fail a second
        // capture and add an error line.
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        mkdir((capture + "/" + c.blocked).c_str(), 0755);
        mkdir((capture + "/" + c.blocked + "/inside").c_str(), 0755); // no rename over it
        unlink((folder + "/train.tga").c_str());
        if (c.picture) {
            WriteBytes(folder + "/train.tga", TestPicture());
        }
        ProgramProcess run = Start();
        EXPECT_EQ(WaitForProgram(&run, 20), c.status);
        const std::string error = ReadText(run.errorPath);
        // Searching back from position 0 can match only at the start, so this tests the prefix and
        // leaves the reason after it open.
        EXPECT_EQ(error.rfind("vgaview: capture: " + capture + "/" + c.blocked + ": ", 0), 0u)
            << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    }
}
