// train.tga as odd and hostile things: a slow FIFO, devices, a huge sparse
// file, a file cut short while it is read, folders that cannot be used. Each
// run ends with the right code and report, and the file is never changed.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "picture_fixtures.h"
#include "run_in_child.h"
#include "screen_expectations.h"

namespace {
class HostileFile : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = MakeTemporaryFolder();
        chmod(folder.c_str(), 0755);
        path = folder + "/train.tga";
        setup.folder = folder;
    }
    void TearDown() override {
        chmod(folder.c_str(), 0755);
        RemoveTree(folder);
    }
    std::string folder, path;
    RunSetup setup;
};

// Writes bytes into the FIFO at path in pieces, pausing between them, then
// closes it; returns the writer's process.
pid_t WriteSlowly(const std::string &path, const std::vector<uint8_t> &bytes) {
    const pid_t writer = fork();
    if (writer == 0) {
        const int fifo = open(path.c_str(), O_WRONLY);
        const timespec pause = {0, 200 * 1000};
        for (size_t at = 0; fifo >= 0 && at < bytes.size(); at += 333) {
            const size_t piece = std::min<size_t>(333, bytes.size() - at);
            if (write(fifo, bytes.data() + at, piece) != static_cast<ssize_t>(piece)) {
                _exit(1);
            }
            nanosleep(&pause, nullptr);
        }
        _exit(fifo >= 0 ? 0 : 1);
    }
    return writer;
}

TEST_F(HostileFile, FifoWrittenSlowlyInSmallPiecesGivesTheWholePicture) {
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    const pid_t writer = WriteSlowly(path, TestPicture());
    const RunResult run = RunProgramInChild(setup);
    int writerStatus = 0;
    waitpid(writer, &writerStatus, 0);
    EXPECT_EQ(writerStatus, 0);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardOutput, "");
    ASSERT_TRUE(run.waitedForKey);
    ExpectRowsDrawn(run.screenAtWait, TestPicture(), 200);
}

// A writer that comes only after the run has opened the FIFO: it opens it
// blocking, or with O_NONBLOCK (which fails until there is a reader), then
// writes bytes whole and closes.
pid_t WriteLate(const std::string &path, const std::vector<uint8_t> &bytes, bool nonBlocking) {
    const pid_t writer = fork();
    if (writer == 0) {
        alarm(20); // a run that never reads leaves it blocked in the open
        const timespec late = {0, 300 * 1000 * 1000};
        nanosleep(&late, nullptr);
        int fifo = -1;
        for (int tries = 0; fifo < 0 && tries < 500; tries++) {
            fifo = open(path.c_str(), O_WRONLY | (nonBlocking ? O_NONBLOCK : 0));
            const timespec pause = {0, 10 * 1000 * 1000};
            if (fifo < 0 && errno == ENXIO) {
                nanosleep(&pause, nullptr);
            }
        }
        if (fifo < 0 || fcntl(fifo, F_SETFL, 0) != 0) {
            _exit(1);
        }
        for (size_t at = 0; at < bytes.size();) {
            const ssize_t written = write(fifo, bytes.data() + at, bytes.size() - at);
            if (written <= 0) {
                _exit(1);
            }
            at += static_cast<size_t>(written);
        }
        _exit(0);
    }
    return writer;
}

TEST_F(HostileFile, FifoWhoseWriterComesLateIsWaitedForAndReadToItsEnd) {
    const struct {
        const char *name;
        bool nonBlocking;
        size_t bytes;
        int status;
        int rows;
        std::string report;
    } cases[] = {
        {"blocking writer, whole picture", false, FullPictureBytes, 0, 200, ""},
        {"O_NONBLOCK writer, whole picture", true, FullPictureBytes, 0, 200, ""},
        {"blocking writer, 30 rows", false, PictureHeaderBytes + 30 * PictureRowBytes, 100, 30,
         Report(100, LowerRowFailed)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        unlink(path.c_str());
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        const pid_t writer = WriteLate(path, PictureStart(c.bytes), c.nonBlocking);
        const RunResult run = RunProgramInChild(setup);
        int writerStatus = 0;
        waitpid(writer, &writerStatus, 0);
        EXPECT_EQ(writerStatus, 0);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.standardOutput, c.report);
        ExpectFailureScreen(run.screenAtEnd, TestPicture(), c.rows, c.report);
        EXPECT_EQ(run.descriptorsLeftOpen, 0);
    }
}

TEST_F(HostileFile, FifoWhoseWriterStopsEarlyEndsWithCode100) {
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    std::vector<uint8_t> part = TestPicture();
    part.resize(PictureHeaderBytes + 70 * PictureRowBytes + 100);
    const pid_t writer = WriteSlowly(path, part);
    const RunResult run = RunProgramInChild(setup);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(run.status, 100);
    EXPECT_EQ(run.standardOutput, Report(100, LowerRowFailed));
    ExpectFailureScreen(run.screenAtEnd, TestPicture(), 70, Report(100, LowerRowFailed));
}

TEST_F(HostileFile, DevicesAreReadForOnePictureOnly) {
    const struct {
        const char *device;
        bool zeros;
    } cases[] = {{"/dev/zero", true}, {"/dev/urandom", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.device);
        unlink(path.c_str());
        ASSERT_EQ(symlink(c.device, path.c_str()), 0);
        const RunResult run = RunProgramInChild(setup);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.standardOutput, "");
        int reads = 0;
        for (int i = 0; i < run.eventCount; i++) {
            reads += run.events[i].call == DosCall::Read;
        }
        EXPECT_EQ(reads, 201);
        if (c.zeros) { // black, and the brightened black of index 49h above row 99
            EXPECT_EQ(run.screenAtWait[98 * DisplayWidth + 7], 0x49);
            EXPECT_EQ(run.screenAtWait[99 * DisplayWidth + 7], 0x00);
        }
    }
}

TEST_F(HostileFile, HugeSparseFileIsReadOnlyAsFarAsThePicture) {
    WriteBytes(path, TestPicture());
    ASSERT_EQ(truncate(path.c_str(), 10LL << 30), 0); // 10 GiB, a hole after the picture
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    const RunResult run = RunProgramInChild(setup);
    EXPECT_EQ(run.status, 0);
    ExpectRowsDrawn(run.screenAtWait, TestPicture(), 200);
    long long furthest = 0;
    for (int i = 0; i < run.eventCount; i++) {
        furthest = std::max(furthest, run.events[i].hostOffset);
    }
    EXPECT_EQ(furthest, static_cast<long long>(FullPictureBytes));
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(HostileFile, FileCutShortWhileItIsReadEndsWithACleanCode100) {
    WriteBytes(path, TestPicture());
    setup.actionAtCall = 2 + 60; // as the 61st row is read
    setup.action = RunSetup::TruncateFile;
    setup.truncateTo = PictureHeaderBytes + 40 * PictureRowBytes;
    const RunResult run = RunProgramInChild(setup);
    EXPECT_EQ(run.status, 100);
    EXPECT_EQ(run.standardOutput, Report(100, LowerRowFailed));
    ExpectFailureScreen(run.screenAtEnd, TestPicture(), 60, Report(100, LowerRowFailed));
    EXPECT_EQ(run.descriptorsLeftOpen, 0);
}

TEST_F(HostileFile, CurrentFolderThatCannotBeUsed) {
    WriteBytes(path, TestPicture());
    chmod(path.c_str(), 0666); // the file itself may be opened for writing
    const struct {
        const char *name;
        mode_t mode;
        bool removed;
        int code;
    } cases[] = {
        {"unreadable and unsearchable", 0000, false, 5},
        {"searchable but unreadable", 0311, false, 0}, // the name is enough to open it
        {"removed", 0755, true, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RunSetup s = setup;
        s.dropPrivileges = true; // modes bind root only through a user that they bind
        if (c.removed) {
            unlink(path.c_str());
            s.removeFolderFirst = true;
        }
        s.folderMode = static_cast<int>(c.mode);
        const RunResult run = RunProgramInChild(s);
        ASSERT_TRUE(run.exited) << run.status;
        EXPECT_EQ(run.status, c.code);
        EXPECT_EQ(run.standardOutput, c.code == 0 ? "" : Report(c.code, OpenFailed));
        if (c.removed) {
            mkdir(folder.c_str(), 0755); // for the tear-down
        }
        chmod(folder.c_str(), 0755);
    }
}
} // namespace
