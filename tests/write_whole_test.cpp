// WriteWhole against the real write(): a writer blocked on a full pipe and
// interrupted by a signal, then drained, and write() wrapped by the linker
// (-Wl,--wrap=write) to cut writes short or to take nothing on demand.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "linux/posix/write_whole.h"

namespace {
// What the wrapped write() does with the writes to WrappedFile; every other
// write goes through untouched.
std::atomic<int> WrappedFile{-1};
std::atomic<size_t> LongestWrite{0}; // 0: as long as asked
std::atomic<bool> TakeNothing{false};
std::atomic<int> WritesMade{0};
// A loop that writes again after a write took nothing is cut off after this
// many, by a write that fails with ENOSPC, so that it fails the test rather
// than hangs it.
const int MostWritesTakingNothing = 100;

std::atomic<int> Interruptions{0};

void CountInterruption() {
    Interruptions++;
}

void NoteSignal(int) {}

struct Pipe {
    int reader = -1;
    int writer = -1;
    Pipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) == 0) {
            reader = ends[0];
            writer = ends[1];
        }
    }
    ~Pipe() {
        if (reader >= 0) {
            close(reader);
        }
        if (writer >= 0) {
            close(writer);
        }
    }
};

struct Wrapped {
    explicit Wrapped(int file) {
        WritesMade = 0;
        WrappedFile = file;
    }
    ~Wrapped() {
        WrappedFile = -1;
        LongestWrite = 0;
        TakeNothing = false;
    }
};

std::string Pattern(size_t length) {
    std::string bytes(length, 0);
    for (size_t at = 0; at < length; at++) {
        bytes[at] = static_cast<char>(at * 7 + at / 251);
    }
    return bytes;
}

// Whatever comes from `reader` until `wanted` bytes or a second of silence.
std::string ReadUpTo(int reader, size_t wanted) {
    std::string got;
    char bytes[65536];
    while (got.size() < wanted) {
        pollfd ready = {reader, POLLIN, 0};
        if (poll(&ready, 1, 1000) <= 0) {
            break;
        }
        const ssize_t count = read(reader, bytes, sizeof bytes);
        if (count <= 0) {
            break;
        }
        got.append(bytes, static_cast<size_t>(count));
    }
    return got;
}

// The pipe filled to the last byte, so that the next blocking write takes
// nothing until it is read; what it was filled with.
std::string Fill(int writer) {
    const int flags = fcntl(writer, F_GETFL);
    fcntl(writer, F_SETFL, flags | O_NONBLOCK);
    std::string filled;
    const std::string block(4096, 'f');
    for (size_t length : {block.size(), size_t{1}}) {
        for (;;) {
            const ssize_t written = write(writer, block.data(), length);
            if (written <= 0) {
                break;
            }
            filled.append(block.data(), static_cast<size_t>(written));
        }
    }
    fcntl(writer, F_SETFL, flags);
    return filled;
}

// Bytes written to a full pipe while signals with no SA_RESTART interrupt
// the blocked writer, until the hook has seen one; then the pipe drained.
void ExpectWholeThroughInterruptions(bool (*writeWhole)(int, const void *, size_t, void (*)())) {
    Pipe pipe;
    ASSERT_GE(pipe.writer, 0);
    const std::string filled = Fill(pipe.writer);
    ASSERT_FALSE(filled.empty());
    struct sigaction action = {};
    struct sigaction before;
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // a blocked write returns EINTR
    ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);

    const std::string bytes = Pattern(100000);
    Interruptions = 0;
    std::atomic<bool> done{false};
    bool whole = false;
    std::thread writer([&] {
        whole = writeWhole(pipe.writer, bytes.data(), bytes.size(), CountInterruption);
        done = true;
    });
    for (int tries = 0; tries < 500 && Interruptions == 0 && !done; tries++) {
        pthread_kill(writer.native_handle(), SIGUSR1);
        poll(nullptr, 0, 10);
    }
    const std::string got = ReadUpTo(pipe.reader, filled.size() + bytes.size());
    writer.join();
    sigaction(SIGUSR1, &before, nullptr);

    EXPECT_GE(Interruptions, 1);
    EXPECT_TRUE(whole);
    EXPECT_EQ(got.size(), filled.size() + bytes.size());
    EXPECT_TRUE(got == filled + bytes) << "the bytes came out of order or changed";
}

// A write that takes nothing fails the whole with EIO at once: no second
// write, and the hook is not called.
void ExpectFailureOnNothingTaken(bool (*writeWhole)(int, const void *, size_t, void (*)())) {
    Pipe pipe;
    ASSERT_GE(pipe.writer, 0);
    const std::string bytes = Pattern(10);
    Interruptions = 0;
    Wrapped wrapped(pipe.writer);
    TakeNothing = true;
    errno = 0;
    EXPECT_FALSE(writeWhole(pipe.writer, bytes.data(), bytes.size(), CountInterruption));
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(WritesMade, 1);
    EXPECT_EQ(Interruptions, 0);
}

bool Plain(int file, const void *data, size_t length, void (*interrupted)()) {
    return WriteWhole(file, data, length, interrupted);
}

bool WithoutPipeSignal(int file, const void *data, size_t length, void (*interrupted)()) {
    return WriteWholeWithoutPipeSignal(file, data, length, interrupted);
}
} // namespace

extern "C" ssize_t __real_write(int file, const void *data, size_t length);

extern "C" ssize_t __wrap_write(int file, const void *data, size_t length) {
    if (file != WrappedFile) {
        return __real_write(file, data, length);
    }
    const int made = ++WritesMade;
    if (TakeNothing) {
        if (made > MostWritesTakingNothing) {
            errno = ENOSPC;
            return -1;
        }
        return 0;
    }
    const size_t longest = LongestWrite;
    return __real_write(file, data, longest != 0 && length > longest ? longest : length);
}

TEST(WriteWhole, TakesUpWritesCutShortWhereTheyStopped) {
    Pipe pipe;
    ASSERT_GE(pipe.writer, 0);
    const std::string bytes = Pattern(1000);
    {
        Wrapped wrapped(pipe.writer);
        LongestWrite = 3;
        EXPECT_TRUE(WriteWhole(pipe.writer, bytes.data(), bytes.size()));
        EXPECT_EQ(WritesMade, 334);
    }
    EXPECT_TRUE(ReadUpTo(pipe.reader, bytes.size()) == bytes);
}

TEST(WriteWhole, WritesAgainAfterEachInterruption) {
    ExpectWholeThroughInterruptions(Plain);
}

TEST(WriteWhole, FailsWithEioOnAWriteThatTakesNothing) {
    ExpectFailureOnNothingTaken(Plain);
}

TEST(WriteWhole, FailsWithWritesOwnError) {
    Pipe pipe;
    ASSERT_GE(pipe.reader, 0);
    errno = 0;
    EXPECT_FALSE(WriteWhole(pipe.reader, "x", 1)); // the read end
    EXPECT_EQ(errno, EBADF);
}

TEST(WriteWhole, WritesNothingWhenGivenNothing) {
    Pipe pipe;
    ASSERT_GE(pipe.writer, 0);
    Wrapped wrapped(pipe.writer);
    EXPECT_TRUE(WriteWhole(pipe.writer, "", 0));
    EXPECT_EQ(WritesMade, 0);
}

TEST(WriteWholeWithoutPipeSignal, WritesAgainAfterEachInterruption) {
    ExpectWholeThroughInterruptions(WithoutPipeSignal);
}

TEST(WriteWholeWithoutPipeSignal, FailsWithEioOnAWriteThatTakesNothing) {
    ExpectFailureOnNothingTaken(WithoutPipeSignal);
}

// SIGPIPE's default action would end this test's process.
TEST(WriteWholeWithoutPipeSignal, FailsWithEpipeWhereTheReaderHasGone) {
    Pipe pipe;
    ASSERT_GE(pipe.writer, 0);
    close(pipe.reader);
    pipe.reader = -1;
    errno = 0;
    EXPECT_FALSE(WriteWholeWithoutPipeSignal(pipe.writer, "gone", 4));
    EXPECT_EQ(errno, EPIPE);
}
