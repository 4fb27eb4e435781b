// vgaview given several pictures, without a display: the program run once
// for each in turn, each run's captures in a folder of its own, the sequence
// ended by the first status that is not 0, by the break key or by an
// interruption, and a picture that cannot be decoded skipped.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "indexed_png.h"
#include "pc/hardware/vga_memory.h"
#include "picture_fixtures.h"
#include "png_fixtures.h"
#include "program_folder.h"
#include "program_process.h"

namespace {
const std::string Vgaview = VGAVIEW_PROGRAM;
const std::string Undecodable = "vgaview: bad.png: the PNG cannot be decoded (the file ends early)";

class SeveralPictures : public ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        WriteBytes(folder + "/a.tga", PlainPicture(50));
        WriteBytes(folder + "/b.tga", PlainPicture(120));
        // 640 x 400 of (200, 100, blue): averaged to the same colour at 320 x 200.
        for (const auto &[name, blue] : {std::pair<const char *, uint8_t>{"c.png", 180},
                                         std::pair<const char *, uint8_t>{"d.png", 250}}) {
            PngFixture png;
            png.width = 640;
            png.height = 400;
            for (uint32_t i = 0; i < png.width * png.height; i++) {
                png.samples.insert(png.samples.end(), {200, 100, blue});
            }
            WritePngFixture(folder + "/" + name, png);
        }
        WriteBytes(folder + "/short.tga", PictureWithRows(120, 7));
        // A PNG's signature and then nothing a PNG holds.
        WriteBytes(folder + "/bad.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 'x', 'x'});
    }
    // Runs vgaview headless in folder with the captures asked for; standard
    // input is empty, so every key wait ends at once.
    int Run(const std::vector<std::string> &pictures) {
        std::vector<std::string> arguments = {"--display=none", "--capture=" + capture};
        arguments.insert(arguments.end(), pictures.begin(), pictures.end());
        ProgramProcess run = StartProgram(Vgaview, folder, {"DISPLAY=", "WAYLAND_DISPLAY="}, false,
                                          false, arguments);
        const int status = WaitForProgram(&run, 30);
        output = ReadText(run.outputPath);
        error = ReadText(run.errorPath);
        return status;
    }
    // The lower band's display-memory byte in a capture, or -1.
    int ShownIndex(const std::string &path) {
        IndexedPng png;
        if (!ReadIndexedPng(path, &png) || png.pixels.size() != VisibleDisplayBytes) {
            return -1;
        }
        return png.pixels[(DisplayHeight - 1) * DisplayWidth];
    }
    bool Exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }
    std::string output, error;
};

TEST_F(SeveralPictures, EachIsAWholeRunInTurnWithItsCapturesInAFolderOfItsOwn) {
    // Converted or not, each its own: two converted in a row, then one as it is.
    ASSERT_EQ(Run({"c.png", "d.png", "a.tga", "b.tga"}), 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(error, "");
    const int shown[] = {LowerBandIndex(180), LowerBandIndex(250), LowerBandIndex(50),
                         LowerBandIndex(120)};
    for (int run = 1; run <= 4; run++) {
        SCOPED_TRACE(run);
        const std::string own = capture + "/" + std::to_string(run);
        EXPECT_EQ(ShownIndex(own + "/wait.png"), shown[run - 1]); // drawn, the key wait
        EXPECT_EQ(ReadText(own + "/text.txt"), "");               // back to text mode
        EXPECT_FALSE(Exists(own + "/exit.png"));
    }
    // Nothing of one picture's layout beside them.
    for (const char *name : {"wait.png", "text.txt", "exit.png", "5"}) {
        EXPECT_FALSE(Exists(capture + "/" + name)) << name;
    }
}

TEST_F(SeveralPictures, TheFirstStatusNotZeroEndsTheSequence) {
    const std::string shortReport = "Runtime error 100 at 0001:00B6.\r\n";
    const struct {
        std::vector<std::string> pictures;
        int status;
        std::string output;
        std::string error;
        std::vector<int> waited; // the runs (from 1) that reached the key wait
        std::vector<int> ran;    // the runs that have a capture folder
    } cases[] = {
        {{"a.tga", "short.tga", "b.tga"}, 100, shortReport, "", {1}, {1, 2}},
        {{"a.tga", "missing.tga", "b.tga"},
         2,
         "Runtime error 002 at 0001:0040.\r\n",
         "",
         {1},
         {1, 2}},
        // One that cannot be decoded is told and skipped: the status says so.
        {{"a.tga", "bad.png", "b.tga"}, 1, "", Undecodable + "; skipped\n", {1, 3}, {1, 3}},
        {{"bad.png", "a.tga"}, 1, "", Undecodable + "; skipped\n", {2}, {2}},
        {{"bad.png", "bad.png"},
         1,
         "",
         Undecodable + "; skipped\n" + Undecodable + "; skipped\n",
         {},
         {}},
        // A failure after a skipped one: the failure's status.
        {{"bad.png", "short.tga", "a.tga"}, 100, shortReport, Undecodable + "; skipped\n", {}, {2}},
    };
    for (const auto &test : cases) {
        std::string name;
        for (const std::string &picture : test.pictures) {
            name += picture + " ";
        }
        SCOPED_TRACE(name);
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        EXPECT_EQ(Run(test.pictures), test.status);
        EXPECT_EQ(output, test.output);
        EXPECT_EQ(error, test.error);
        for (size_t run = 1; run <= test.pictures.size() + 1; run++) {
            const std::string own = capture + "/" + std::to_string(run);
            const bool waited =
                std::find(test.waited.begin(), test.waited.end(), run) != test.waited.end();
            const bool ran = std::find(test.ran.begin(), test.ran.end(), run) != test.ran.end();
            EXPECT_EQ(Exists(own + "/wait.png"), waited) << run;
            EXPECT_EQ(Exists(own), ran) << run;
        }
    }
}

// One picture is as it always was: its captures in the folder itself, and
// one that cannot be decoded stops vgaview before anything starts.
TEST_F(SeveralPictures, OnePictureKeepsItsLayout) {
    EXPECT_EQ(Run({"a.tga"}), 0);
    EXPECT_EQ(ShownIndex(capture + "/wait.png"), LowerBandIndex(50));
    EXPECT_FALSE(Exists(capture + "/1"));
    EXPECT_EQ(Run({"bad.png"}), 1);
    EXPECT_EQ(error, Undecodable + "\n");
}

TEST_F(SeveralPictures, ARunsCaptureFolderThatCannotBeMadeEndsTheSequence) {
    WriteBytes(capture + "/2", {}); // a file where the second run's folder goes
    EXPECT_EQ(Run({"a.tga", "b.tga", "c.png"}), 73);
    EXPECT_EQ(error, "vgaview: capture: " + capture + "/2: Not a directory\n");
    EXPECT_TRUE(Exists(capture + "/1/wait.png"));
    EXPECT_FALSE(Exists(capture + "/3"));
}

// The key wait on standard input: a key ends the first run's, the next run
// waits for its own; the break key (SIGQUIT) or an interruption (SIGINT)
// there ends the sequence with 255.
TEST_F(SeveralPictures, AKeyEndsOneRunTheBreakKeyAndAnInterruptionEndThemAll) {
    const struct {
        const char *name;
        int signal; // sent at the second run's key wait; 0: its input ends instead
        int status;
        const char *end;  // the second run's capture at its end
        std::string text; // its text screen then
    } cases[] = {
        {"a key, then the end of input", 0, 0, "text.txt", ""},
        {"the break key", SIGQUIT, 255, "text.txt", "^C\n"},
        {"an interruption", SIGINT, 255, "exit.png", ""}, // ended at once, in mode 13h
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        ProgramProcess run =
            StartProgram(Vgaview, folder, {"DISPLAY=", "WAYLAND_DISPLAY="}, true, false,
                         {"--display=none", "--capture=" + capture, "a.tga", "b.tga", "c.png"});
        ASSERT_TRUE(WaitForFile(capture + "/1/wait.png", 10));
        usleep(200000);
        EXPECT_FALSE(Exists(capture + "/2")) << "the second run did not wait for its turn";
        EXPECT_EQ(write(run.input, "\r", 1), 1);
        ASSERT_TRUE(WaitForFile(capture + "/2/wait.png", 10));
        if (test.signal != 0) {
            kill(run.pid, test.signal);
        } else {
            close(run.input);
            run.input = -1;
        }
        EXPECT_EQ(WaitForProgram(&run, 20), test.status);
        if (run.input >= 0) {
            close(run.input);
        }
        EXPECT_EQ(ReadText(capture + "/1/text.txt"), "");
        EXPECT_TRUE(Exists(capture + "/2/" + test.end));
        EXPECT_EQ(ReadText(capture + "/2/text.txt"), test.text);
        EXPECT_EQ(Exists(capture + "/3/wait.png"), test.status == 0);
        EXPECT_EQ(Exists(capture + "/3"), test.status == 0);
        EXPECT_EQ(ReadText(run.outputPath), "");
    }
}
// An interruption or the break key that comes while the next picture is
// made ready (here standard input, read to its end) ends the sequence there:
// no run of it starts.
TEST_F(SeveralPictures, ASignalBetweenRunsEndsTheSequenceBeforeTheNext) {
    for (const int signal : {SIGINT, SIGQUIT}) {
        SCOPED_TRACE(signal);
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        ProgramProcess run =
            StartProgram(Vgaview, folder, {"DISPLAY=", "WAYLAND_DISPLAY="}, true, false,
                         {"--display=none", "--capture=" + capture, "a.tga", "-", "b.tga"});
        ASSERT_TRUE(WaitForFile(capture + "/1/wait.png", 10));
        EXPECT_EQ(write(run.input, "\r", 1), 1); // the first run's key
        ASSERT_TRUE(WaitForFile(capture + "/1/text.txt", 10));
        usleep(100000); // reading the second picture from the pipe
        kill(run.pid, signal);
        usleep(100000);
        const std::vector<uint8_t> picture = PlainPicture(120);
        EXPECT_EQ(write(run.input, picture.data(), picture.size()), ssize_t(picture.size()));
        close(run.input);
        run.input = -1;
        EXPECT_EQ(WaitForProgram(&run, 20), 255);
        EXPECT_FALSE(Exists(capture + "/2")) << "the second picture was run";
        EXPECT_FALSE(Exists(capture + "/3"));
        EXPECT_EQ(ReadText(run.outputPath), "");
        EXPECT_EQ(ReadText(run.errorPath), "");
    }
}
} // namespace
