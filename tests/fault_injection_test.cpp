// A chosen file call fails with a chosen host error, at each of the five
// places the run tests: the code, the place, the rows drawn and the status.
#include <errno.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "display/display_machine.h"
#include "picture_fixtures.h"
#include "run_in_child.h"
#include "screen_expectations.h"

namespace {
// One call of the run that can be made to fail, with what the screen and report must then show.
// The location is a reference, so the string it names must outlive the table.
struct TestPlace {
    const char *name;
    int call; // counted from 0 over the open, the reads and the close
    DosCall kind;
    const std::string &location;
    int rowsDrawn;
};

// Call 0 is the open, 1 the header, 2 to 201 the 200 rows and 202 the close. Failing call 2 + 30
// hits the 31st row read, so 30 rows are already drawn.
const TestPlace Places[] = {
    {"open", 0, DosCall::Open, OpenFailed, 0},
    {"header read", 1, DosCall::Read, HeaderFailed, 0},
    {"lower-band row", 2 + 30, DosCall::Read, LowerRowFailed, 30},
    {"upper-band row", 2 + 150, DosCall::Read, UpperRowFailed, 150},
    {"close", 2 + 200, DosCall::Close, CloseFailed, 200},
};

struct ErrorClass {
    const char *name;
    int hostError; // 0: a short read
    // The two differ for EIO, and for a short read, where 0 marks a case that cannot occur.
    int codeOnRead, codeOtherwise;
};

const ErrorClass Classes[] = {
    {"not found", ENOENT, 2, 2},  {"access denied", EACCES, 5, 5},
    {"no handle", EMFILE, 4, 4},  {"drive not ready", ENOMEDIUM, 152, 152},
    {"I/O error", EIO, 161, 162}, {"short read", 0, 100, 0},
};

// Five places by six errors, less the short read at the open and the close, make 28 runs over one
// shared file.
TEST(FaultInjection, EveryErrorAtEveryTestPlace) {
    const TemporaryFolder temporary;
    const std::string &folder = temporary.path;
    const std::vector<uint8_t> picture = TestPicture();
    WriteBytes(folder + "/train.tga", picture);
    struct stat before;
    ASSERT_EQ(stat((folder + "/train.tga").c_str(), &before), 0);
    for (const TestPlace &place : Places) {
        for (const ErrorClass &error : Classes) {
            const int code = place.kind == DosCall::Read ? error.codeOnRead : error.codeOtherwise;
            if (code == 0) {
                continue; // only a read can come up short
            }
            SCOPED_TRACE(std::string(error.name) + " at the " + place.name);
            RunSetup setup;
            setup.folder = folder;
            setup.actionAtCall = place.call;
            if (error.hostError != 0) {
                setup.action = RunSetup::FailWithHostError;
                setup.hostError = error.hostError;
            } else {
                setup.action = RunSetup::DeliverShort;
                // Must stay below the length of both the header and a row, or the read would not
                // be short.
                setup.deliverAtMost = 17;
            }
            const RunResult run = RunProgramInChild(setup);
            // The status means something only if the child exited by itself, so the test stops
            // here otherwise.
            ASSERT_TRUE(run.exited);
            EXPECT_EQ(run.status, code);
            EXPECT_EQ(run.standardOutput, Report(code, place.location));
            EXPECT_EQ(run.videoMode, GraphicsMode320x200);
            EXPECT_FALSE(run.waitedForKey);
            ExpectFailureScreen(run.screenAtEnd, picture, place.rowsDrawn,
                                Report(code, place.location));
            // Holds for a failed close too: the descriptor must be gone even though the call
            // reported an error.
            EXPECT_EQ(run.descriptorsLeftOpen, 0);
        }
    }
    // Checked once after all the runs, as a write by any of them would show in the time or the
    // bytes.
    struct stat after;
    ASSERT_EQ(stat((folder + "/train.tga").c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(ReadBytes(folder + "/train.tga"), picture);
}
} // namespace
