/*
 * The handler turns SIGINT and SIGQUIT into flags plus a byte in a pipe: the flags say what came,
 * the pipe wakes a poll() on its read end. The Take functions read and clear their flag, while
 * draining the pipe leaves the flags alone, so a waiter does both. The last two functions stand
 * apart from this and deal with closed standard descriptors and writes to a broken pipe.
 */
#include "linux/posix/signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace {
volatile sig_atomic_t InterruptSignalled;
volatile sig_atomic_t BreakSignalled;
int WakePipe[2] = {-1, -1};
void (*volatile InterruptHook)();

void NoteSignal(int number) {
    // The handler may run between a failed call and the interrupted code's look at errno, and
    // write() can change it, so it is put back at the end.
    const int saved = errno;
    if (number == SIGINT) {
        InterruptSignalled = 1;
        if (InterruptHook != nullptr) {
            InterruptHook();
        }
    } else {
        BreakSignalled = 1;
    }
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = write(WakePipe[1], &byte, 1);
    errno = saved;
}
} // namespace

void InstallHostSignals() {
    // Non-blocking at both ends: a full pipe cannot stall the handler, and draining stops at an
    // empty pipe instead of waiting. A later call keeps the pipe already made; if none can be
    // made, the flags still work.
    if (WakePipe[0] < 0 && pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        WakePipe[0] = WakePipe[1] = -1;
    }
    struct sigaction action = {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocked read returns EINTR and the machine acts
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGQUIT, &action, nullptr);
}

void SetInterruptHook(void (*hook)()) {
    InterruptHook = hook;
}

void InterruptFromHost() {
    InterruptSignalled = 1;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = write(WakePipe[1], &byte, 1);
}

int HostSignalWakeDescriptor() {
    return WakePipe[0];
}

void DrainHostSignalWake() {
    char bytes[64];
    while (WakePipe[0] >= 0 && read(WakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

bool TakeInterruptSignal() {
    if (InterruptSignalled == 0) {
        return false;
    }
    // Several signals before one take count as one.
    InterruptSignalled = 0;
    return true;
}

bool HostSignalPending() {
    return InterruptSignalled != 0 || BreakSignalled != 0;
}

bool TakeBreakSignal() {
    if (BreakSignalled == 0) {
        return false;
    }
    BreakSignalled = 0;
    return true;
}

void KeepStandardDescriptors() {
    for (int standard = 0; standard <= 2; standard++) {
        if (fcntl(standard, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // open() gives the lowest free number, so going up from 0 normally lands on the closed
        // descriptor itself.
        const int opened = open("/dev/null", standard == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != standard) { // a lower one was closed too: not expected
            dup2(opened, standard);
            close(opened);
        }
    }
}

ssize_t WriteWithoutPipeSignal(int file, const void *data, size_t length) {
    sigset_t pipeSignal;
    sigset_t before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipeSignal, &before);
    sigset_t pending;
    sigpending(&pending);
    // Standard signals do not queue: a SIGPIPE already pending would merge with the write's own,
    // so it is left to act when the old mask returns.
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t written = write(file, data, length);
    const int saved = errno;
    if (written < 0 && saved == EPIPE && !pendingBefore) {
        const timespec none = {0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none); // the write's own SIGPIPE, taken
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = saved;
    return written;
}
