// Whole runs of the program on the emulated PC, on files written by the test.
#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/display_machine.h"
#include "picture_fixtures.h"
#include "run_in_child.h"
#include "screen_expectations.h"
#include "viewer/viewer_machine.h"

namespace {
// The 3-3-2 palette's DAC levels: red and green by their 3 bits, blue by its 2.
void ExpectPaletteLoaded(const RunRecord &run) {
    // Both scales run evenly up to 63, the highest level of a 6-bit DAC: steps of 9 for eight
    // levels and of 21 for four. Entry 0 is therefore black and entry 255 full white.
    const uint8_t redGreen[8] = {0, 9, 18, 27, 36, 45, 54, 63};
    const uint8_t blue[4] = {0, 21, 42, 63};
    for (int i = 0; i < 256; i++) {
        // The index holds red in bits 7-5, green in bits 4-2 and blue in bits 1-0. Entry 0x4D is
        // 010 011 01 in binary, so its levels are redGreen[2], redGreen[3] and blue[1]: 18, 27,
        // 21.
        const uint8_t expected[3] = {redGreen[i >> 5], redGreen[(i >> 2) & 7], blue[i & 3]};
        // The assertion stops at the first wrong entry instead of printing up to 256 failures. It
        // returns from this helper only, so the calling test goes on.
        ASSERT_TRUE(std::equal(expected, expected + 3, run.dac[i])) << "DAC entry " << i;
    }
}

// The read requests made, in bytes asked for, and the furthest the host file
// was read.
std::vector<int> ReadRequests(const RunRecord &run, long long *furthest) {
    std::vector<int> counts;
    *furthest = 0;
    // Only reads are listed, but the furthest offset is taken over the events of every call. A run
    // with no events gives an empty list and 0.
    for (int i = 0; i < run.eventCount; i++) {
        if (run.events[i].call == DosCall::Read) {
            counts.push_back(run.events[i].count);
        }
        *furthest = std::max(*furthest, run.events[i].hostOffset);
    }
    return counts;
}

// The requests a run should make: the 18-byte header, then one of 960 bytes for each row tried.
// Requests(2) is {18, 960, 960}. Comparing whole lists checks size, number and order together, so
// an extra read fails the test too.
std::vector<int> Requests(int rows) {
    std::vector<int> counts = {18};
    counts.insert(counts.end(), rows, 960);
    return counts;
}

// The test picture cut off after `bytes` bytes. A length beyond the picture's own would not fail
// but pad the file with zeros.
std::vector<uint8_t> Prefix(size_t bytes) {
    std::vector<uint8_t> file = TestPicture();
    file.resize(bytes);
    return file;
}

std::string TextRow(const RunRecord &run, int row) {
    std::string text;
    for (const TextCell &cell : run.text[row]) {
        text += static_cast<char>(cell.character);
    }
    // Only trailing spaces are cut. On a row of nothing but spaces find_last_not_of returns npos,
    // and npos + 1 wraps to 0, so the result is the empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class WholeRun : public ::testing::Test {
  protected:
    // Googletest builds a new fixture for each test, so every test starts with a folder of its own
    // and a default setup, and may change `setup` without affecting the next one.
    void SetUp() override {
        folder = MakeTemporaryFolder();
        chmod(folder.c_str(), 0755); // a dropped-privilege run must reach it
        setup.folder = folder;
    }
    // This runs even after a failed ASSERT has left the test body early, so the folder is removed
    // then too.
    void TearDown() override { RemoveTree(folder); }
    void WritePicture(const std::vector<uint8_t> &bytes) {
        WriteBytes(folder + "/train.tga", bytes);
    }
    std::string folder;
    RunSetup setup;
};

struct FileCase {
    const char *name;
    std::vector<uint8_t> file;
    int status;
    std::string report;
    int rowsDrawn;
    // Where a row fails this is one more than rowsDrawn, because the failing read was still asked
    // for. It is 0 where the header fails, as no row is then tried.
    int rowRequests; // read requests of 960 bytes
};

// The lengths sit on both sides of each change of outcome. A failure in the 101st row is still
// reported as LowerRowFailed and one in the 102nd as UpperRowFailed. A file that ends exactly
// between two rows fails like one that ends inside a row: after 101 whole rows a 102nd read is
// made and finds nothing.
TEST_F(WholeRun, FileOfEachLengthDrawsItsRowsAndEndsWithItsCode) {
    const std::vector<uint8_t> full = TestPicture();
    std::vector<uint8_t> longer = full;
    // The extra bytes must make no difference: the same 200 row requests are expected, and the
    // furthest offset must not pass the end of the picture.
    longer.resize(full.size() + 5000, 0x77);
    const size_t part = 500; // part of one more row
    const FileCase cases[] = {
        {"full", full, 0, "", 200, 200},
        {"longer", longer, 0, "", 200, 200},
        {"header and part of a row", Prefix(PictureHeaderBytes + part), 100,
         Report(100, LowerRowFailed), 0, 1},
        {"one row and part", Prefix(PictureHeaderBytes + PictureRowBytes + part), 100,
         Report(100, LowerRowFailed), 1, 2},
        {"100 rows and part", Prefix(PictureHeaderBytes + 100 * PictureRowBytes + part), 100,
         Report(100, LowerRowFailed), 100, 101},
        {"101 rows exactly", Prefix(PictureHeaderBytes + 101 * PictureRowBytes), 100,
         Report(100, UpperRowFailed), 101, 102},
        {"101 rows and part", Prefix(PictureHeaderBytes + 101 * PictureRowBytes + part), 100,
         Report(100, UpperRowFailed), 101, 102},
        {"199 rows and part", Prefix(PictureHeaderBytes + 199 * PictureRowBytes + part), 100,
         Report(100, UpperRowFailed), 199, 200},
        {"under 18 bytes", Prefix(17), 100, Report(100, HeaderFailed), 0, 0},
        {"empty", {}, 100, Report(100, HeaderFailed), 0, 0},
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.name);
        WritePicture(c.file);
        const RunResult run = RunProgramInChild(setup);
        // Nothing else in the record is looked at unless the child ended by exiting.
        ASSERT_TRUE(run.exited) << "child status " << run.status;
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.standardOutput, c.report);
        long long furthest = 0;
        // This call also fills in `furthest`, so it has to come before the check of that value.
        EXPECT_EQ(ReadRequests(run, &furthest), Requests(c.rowRequests));
        EXPECT_LE(furthest, static_cast<long long>(FullPictureBytes));
        // The palette is expected after failures too, even with an empty file, so it has to be
        // loaded whether or not the header can be read.
        ExpectPaletteLoaded(run);
        if (c.status == 0) {
            // screenAtWait is compared only once the run is known to have reached the wait for a
            // key.
            ASSERT_TRUE(run.waitedForKey);
            ExpectRowsDrawn(run.screenAtWait, full, 200);
            EXPECT_EQ(run.videoMode, TextMode80x25);
            EXPECT_EQ(TextRow(run, 0), "");
        } else {
            EXPECT_FALSE(run.waitedForKey);
            EXPECT_EQ(run.videoMode, GraphicsMode320x200); // the drawn rows stay on the screen
            ExpectFailureScreen(run.screenAtEnd, full, c.rowsDrawn, c.report);
        }
    }
}

struct FailureCase {
    const char *name;
    // A plain function pointer, so the lambdas in the table can't capture anything. They get the
    // folder and the case's own copy of the setup as arguments.
    void (*prepare)(const std::string &folder, RunSetup *setup);
    // Calls are counted from 0: the open is 0, the header 1, the first row 2 and the close 202.
    // Call 1 + 1 + 50 is thus the 51st row's read, which leaves 50 rows drawn. The open itself
    // can't be made to fail this way, since 0 means none.
    int failingCall; // with EIO, after the prepared folder; 0 for none
    int status;
    std::string report;
    int rowsDrawn;
};

void FullPictureIn(const std::string &folder, RunSetup *) {
    WriteBytes(folder + "/train.tga", TestPicture());
}

TEST_F(WholeRun, FailedFileOperationEndsAtOnceWithItsCodeAndPlace) {
    const FailureCase cases[] = {
        {"missing", [](const std::string &, RunSetup *) {}, 0, 2, Report(2, OpenFailed), 0},
        {"read-only",
         [](const std::string &f, RunSetup *s) {
             FullPictureIn(f, s);
             // Mode 0444 lets everyone read, yet the open is expected to fail with 5, so it must
             // ask for write access as well. Root would pass over the mode bits, hence the dropped
             // privileges.
             chmod((f + "/train.tga").c_str(), 0444);
             s->dropPrivileges = true;
         },
         0, 5, Report(5, OpenFailed), 0},
        {"a folder named train.tga",
         [](const std::string &f, RunSetup *) { mkdir((f + "/train.tga").c_str(), 0755); }, 0, 5,
         Report(5, OpenFailed), 0},
        {"no free handle",
         [](const std::string &f, RunSetup *s) {
             FullPictureIn(f, s);
             s->noFreeHandle = true;
         },
         0, 4, Report(4, OpenFailed), 0},
        // The calls: the open, the header, then a read a row, then the close.
        {"I/O error reading the header", FullPictureIn, 1, 161, Report(161, HeaderFailed), 0},
        {"I/O error reading a lower row", FullPictureIn, 1 + 1 + 50, 161,
         Report(161, LowerRowFailed), 50},
        {"I/O error reading an upper row", FullPictureIn, 1 + 1 + 150, 161,
         Report(161, UpperRowFailed), 150},
        {"I/O error on the close", FullPictureIn, 1 + 1 + 200, 162, Report(162, CloseFailed), 200},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is made anew because the cases leave different things under the same name: a
        // read-only file, then a directory. The first case needs the name to be absent.
        RemoveTree(folder);
        mkdir(folder.c_str(), 0755);
        // A copy for each case, so that dropped privileges, a missing handle or a failing call
        // don't carry over into the next one.
        RunSetup run_setup = setup;
        c.prepare(folder, &run_setup);
        if (c.failingCall != 0) {
            run_setup.actionAtCall = c.failingCall;
            run_setup.action = RunSetup::FailWithHostError;
            run_setup.hostError = EIO;
        }
        const RunResult run = RunProgramInChild(run_setup);
        ASSERT_TRUE(run.exited) << "child status " << run.status;
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.standardOutput, c.report);
        EXPECT_FALSE(run.waitedForKey);
        EXPECT_EQ(run.videoMode, GraphicsMode320x200);
        ExpectPaletteLoaded(run);
        // The report is drawn over whatever rows came before the failure. For the failed close
        // that is the whole picture, and even then the run ends without waiting for a key.
        ExpectFailureScreen(run.screenAtEnd, TestPicture(), c.rowsDrawn, c.report);
    }
}

TEST_F(WholeRun, FileIsNeverChanged) {
    const std::vector<uint8_t> picture = TestPicture();
    WritePicture(picture);
    struct stat before;
    ASSERT_EQ(stat((folder + "/train.tga").c_str(), &before), 0);
    const RunResult run = RunProgramInChild(setup);
    ASSERT_EQ(run.status, 0);
    struct stat after;
    ASSERT_EQ(stat((folder + "/train.tga").c_str(), &after), 0);
    EXPECT_EQ(ReadBytes(folder + "/train.tga"), picture);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    // Nanoseconds are compared as well, since writing the same bytes back within the same second
    // would pass the other checks.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(WholeRun, KeystrokeTypedWhileDrawingEndsTheWaitAtOnce) {
    WritePicture(TestPicture());
    // Counted from 0 with the open and the header first, call 60 reads the 59th row, so the key
    // arrives well before the picture is complete.
    setup.actionAtCall = 60;
    setup.action = RunSetup::PressKey;
    const RunResult run = RunProgramInChild(setup);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.waitedForKey);
    // The key is already in the buffer when the wait begins, so the host is not asked for input.
    // The wait must also take the key out, which leaves none behind.
    EXPECT_EQ(run.hostInputWaits, 0);
    EXPECT_EQ(run.keystrokesLeft, 0);
}

struct BreakCase {
    const char *name;
    RunSetup::Action first;
    int firstAt;
    RunSetup::Action second;
    // The place of a second action in the same run. Both places are -1, which matches no call, in
    // the case where the break comes during the wait.
    int secondAt;
    bool duringWait;
};

TEST_F(WholeRun, BreakKeyWritesCaretCOnTheTextScreenAndEndsWith255) {
    const BreakCase cases[] = {
        // keys typed before the break are emptied away, one typed after is left
        // in the buffer at the end and discarded then
        {"while drawing", RunSetup::PressKey, 20, RunSetup::PressBreak, 90, false},
        {"while drawing, then a key", RunSetup::PressBreak, 20, RunSetup::PressKey, 90, false},
        {"during the wait", RunSetup::None, -1, RunSetup::None, -1, true},
    };
    for (const BreakCase &c : cases) {
        SCOPED_TRACE(c.name);
        WritePicture(TestPicture());
        RunSetup s = setup;
        s.actionAtCall = c.firstAt;
        s.action = c.first;
        s.secondActionAtCall = c.secondAt;
        s.secondAction = c.second;
        s.breakDuringWait = c.duringWait;
        const RunResult run = RunProgramInChild(s);
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.standardOutput, "");
        ASSERT_TRUE(run.waitedForKey);
        ExpectRowsDrawn(run.screenAtWait, TestPicture(), 200); // drawing went on to the end
        EXPECT_EQ(run.videoMode, TextMode80x25);
        EXPECT_EQ(TextRow(run, 0), "^C");
        // 0x07 is the usual light grey on black of text mode.
        EXPECT_EQ(run.text[0][0].attribute, 0x07);
        EXPECT_EQ(TextRow(run, 1), "");
        EXPECT_EQ(run.cursorRow, 1); // after the CR LF
        EXPECT_EQ(run.cursorColumn, 0);
        EXPECT_EQ(run.keystrokesLeft, 0);
    }
}

TEST_F(WholeRun, BreakWithAFailureDrawsCaretCInGraphicsModeInsteadOfTheReport) {
    // Ten bytes of the 151st row make its read come up short, which alone would end with 100 and a
    // report. The break, pressed earlier at call 40, takes precedence over both.
    WritePicture(Prefix(PictureHeaderBytes + 150 * PictureRowBytes + 10));
    setup.actionAtCall = 40;
    setup.action = RunSetup::PressBreak;
    const RunResult run = RunProgramInChild(setup);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.videoMode, GraphicsMode320x200);
    EXPECT_EQ(run.keystrokesLeft, 0);
    // "^C" in the top left cell row as the BIOS draws text, over the 150 rows
    // drawn before the failure.
    ExpectFailureScreen(run.screenAtEnd, TestPicture(), 150, "^C\r\n");
    EXPECT_EQ(run.cursorRow, 1);
    EXPECT_EQ(run.cursorColumn, 0);
}

TEST_F(WholeRun, InterruptionEndsAtOnceWith255AndNoReport) {
    WritePicture(TestPicture());
    setup.actionAtCall = 1 + 1 + 30; // raised while the 31st row is read
    setup.action = RunSetup::RaiseInterrupt;
    const RunResult run = RunProgramInChild(setup);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_FALSE(run.waitedForKey);
    EXPECT_EQ(run.videoMode, GraphicsMode320x200);
    long long furthest = 0;
    // The row being read when the interruption is raised is still finished and drawn, which makes
    // 31 rows and 31 requests.
    EXPECT_EQ(ReadRequests(run, &furthest), Requests(31)); // the next call is not made
    ExpectRowsDrawn(run.screenAtEnd, TestPicture(), 31);
}

// An interruption alone writes nothing, but a break already pressed must still leave its mark. The
// run ends early in graphics mode, so the caret is looked for among the pixels and not in the text
// rows.
TEST_F(WholeRun, InterruptionAfterABreakStillWritesCaretC) {
    WritePicture(TestPicture());
    setup.actionAtCall = 10;
    setup.action = RunSetup::PressBreak;
    setup.secondActionAtCall = 50;
    setup.secondAction = RunSetup::RaiseInterrupt;
    const RunResult run = RunProgramInChild(setup);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.videoMode, GraphicsMode320x200);
    EXPECT_EQ(run.screenAtEnd[3], 0x0F); // the tip of the caret, in the glyph's top row
}
} // namespace
