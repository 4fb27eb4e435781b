#include "linux/terminal/terminal_session.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include "linux/dos/console.h"
#include "linux/posix/write_whole.h"

namespace {
const char TakeOverSequence[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// CAN first: it ends any sequence a frame was cut off in the middle of.
// Leaving the alternate screen takes a kitty image with it.
const char Cancel[] = "\x18";
const char RestoreSequence[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
// Every signal whose default action ends the process, but SIGINT and SIGQUIT,
// which are the machine's (linux/posix/signals.h); the real-time ones besides.
const int EndingSignals[] = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,   SIGTERM,  SIGHUP,
                             SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF,  SIGXCPU,
                             SIGXFSZ, SIGTRAP, SIGSYS,  SIGIO,   SIGPWR,    SIGSTKFLT};

int TerminalFd = -1; // the terminal itself, on a descriptor of our own
int KeyboardFd = -1;
int KeptOutput = -1; // the program's standard output while the view is up
termios SavedModes;
termios RawModes;
volatile sig_atomic_t TakenOver;
int ResizePipe[2] = {-1, -1};
volatile sig_atomic_t RedrawAll = 1;
char GiveBackSequence[256];
size_t GiveBackLength;

void RestoreAndDie(int number) {
    GiveTerminalBack();
    raise(number); // SA_RESETHAND: the default action, once this handler returns
}

void NoteResize(int) {
    const int saved = errno;
    RedrawAll = 1;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = write(ResizePipe[1], &byte, 1);
    errno = saved;
}

// Async-signal-safe, as GiveTerminalBack: the modes as the shell left them
// while we were stopped, then ours again.
void TakeTerminal() {
    if (TakenOver != 0) {
        return;
    }
    tcgetattr(KeyboardFd, &SavedModes);
    tcsetattr(KeyboardFd, TCSANOW, &RawModes);
    WriteWhole(TerminalFd, TakeOverSequence, sizeof TakeOverSequence - 1);
    if (KeptOutput >= 0) {
        SendConsoleOutputTo(KeptOutput);
    }
    TakenOver = 1;
}

// SIGTSTP (Ctrl-Z, or kill): the terminal as it was, then stopped by the
// default action; on SIGCONT the run goes on from here.
void SuspendView(int) {
    const int saved = errno;
    const bool shown = TakenOver != 0;
    GiveTerminalBack();
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Continued.
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = SuspendView;
    action.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &action, nullptr);
    if (shown) {
        TakeTerminal();
    }
    errno = saved;
}

// Continued after any stop: the screen may hold anything, so all of it is drawn.
void ResumeView(int number) {
    NoteResize(number);
}

void InstallHandlers() {
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = RestoreAndDie;
    action.sa_flags = SA_RESETHAND;
    for (int number : EndingSignals) {
        sigaction(number, &action, nullptr);
    }
    for (int number = SIGRTMIN; number <= SIGRTMAX; number++) {
        sigaction(number, &action, nullptr);
    }
    action.sa_handler = NoteResize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
    action.sa_handler = ResumeView;
    sigaction(SIGCONT, &action, nullptr);
    action.sa_handler = SuspendView;
    sigaddset(&action.sa_mask, SIGCONT);
    sigaction(SIGTSTP, &action, nullptr);
    atexit(GiveTerminalBack);
}
} // namespace

bool OpenTerminalSession(std::string *error) {
    KeyboardFd = isatty(STDIN_FILENO) ? STDIN_FILENO : open("/dev/tty", O_RDONLY | O_CLOEXEC);
    if (KeyboardFd < 0 || tcgetattr(KeyboardFd, &SavedModes) != 0) {
        *error = std::string("no terminal keyboard: ") + strerror(errno);
        return false;
    }
    TerminalFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (TerminalFd < 0 || pipe2(ResizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = std::string("cannot take the terminal: ") + strerror(errno);
        return false;
    }
    termios raw = SavedModes;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_lflag |= ISIG;    // Ctrl-C stays the system's, Ctrl-\ the break key
    raw.c_cc[VINTR] = 0x03; // Ctrl-C
    raw.c_cc[VQUIT] = 0x1C; // Ctrl-backslash
    raw.c_cc[VSUSP] = 0x1A; // Ctrl-Z: SIGTSTP gives the terminal back
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;

    RawModes = raw;
    InstallHandlers();
    KeptOutput = memfd_create("vgaview-standard-output", MFD_CLOEXEC);
    TakenOver = 1;
    if (tcsetattr(KeyboardFd, TCSANOW, &raw) != 0) {
        *error = std::string("cannot set the terminal's keyboard: ") + strerror(errno);
        GiveTerminalBack();
        return false;
    }
    if (KeptOutput >= 0) {
        SendConsoleOutputTo(KeptOutput);
    }
    return true;
}

void ShowTerminalView() {
    WriteWhole(TerminalFd, TakeOverSequence, sizeof TakeOverSequence - 1);
}

int TerminalDescriptor() {
    return TerminalFd;
}

int KeyboardDescriptor() {
    return KeyboardFd;
}

int ResizeWakeDescriptor() {
    return ResizePipe[0];
}

bool RedrawAllWanted() {
    return RedrawAll != 0;
}

bool TakeRedrawAll() {
    char bytes[64];
    while (read(ResizePipe[0], bytes, sizeof bytes) > 0) {
    }
    const bool redraw = RedrawAll != 0;
    RedrawAll = 0;
    return redraw;
}

bool TerminalTaken() {
    return TakenOver != 0;
}

// What is not written is dropped: the terminal is gone, nothing more to show.
void WriteToTerminal(const char *data, size_t length) {
    WriteWhole(TerminalFd, data, length);
}

void WriteToTerminal(const std::string &bytes) {
    WriteWhole(TerminalFd, bytes.data(), bytes.size());
}

void SetGiveBackSequence(const std::string &bytes) {
    GiveBackLength = 0;
    if (bytes.size() < sizeof GiveBackSequence) {
        memcpy(GiveBackSequence, bytes.data(), bytes.size());
        GiveBackLength = bytes.size();
    }
}

// Only async-signal-safe calls: this runs from the crash handlers too.
void GiveTerminalBack() {
    if (TakenOver == 0) {
        return;
    }
    TakenOver = 0;
    WriteWhole(TerminalFd, Cancel, sizeof Cancel - 1);
    WriteWhole(TerminalFd, GiveBackSequence, GiveBackLength);
    WriteWhole(TerminalFd, RestoreSequence, sizeof RestoreSequence - 1);
    tcsetattr(KeyboardFd, TCSANOW, &SavedModes);
    SendConsoleOutputTo(STDOUT_FILENO);
}

void ReplayKeptOutput() {
    if (KeptOutput < 0) {
        return;
    }
    char bytes[4096];
    ssize_t got;
    lseek(KeptOutput, 0, SEEK_SET);
    while ((got = read(KeptOutput, bytes, sizeof bytes)) > 0) {
        WriteWhole(STDOUT_FILENO, bytes, static_cast<size_t>(got));
    }
    close(KeptOutput);
    KeptOutput = -1;
}
