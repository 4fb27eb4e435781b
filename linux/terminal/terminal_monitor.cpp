// The emulated PC's screen in a text terminal: mode 13h drawn with Unicode
// upper half blocks, two screen lines per character cell (the top one as the
// foreground colour, the bottom one as the background), 4:3 and centred; in
// the colours the terminal has (terminal_colours.h). Half blocks only where
// the locale's codeset is UTF-8: elsewhere each cell is a space in its
// background colour, the pixel at its middle, the cells and the 4:3 shape
// the same. The keyboard is the terminal's, in raw mode, with the system's
// Ctrl-C left as it is, the break key Ctrl-\ (SIGQUIT) and Ctrl-Z the
// system's suspension: SIGTSTP gives the terminal back and stops, SIGCONT
// takes it again and redraws it all.
//
// While the view is up the program's standard output is kept aside, so that
// what it writes (a failure report) lands on the person's own screen after
// the view has gone, below the picture left there.
#include "linux/terminal/terminal_monitor.h"

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <vector>

#include "linux/dos_console.h"
#include "linux/host_signals.h"
#include "linux/screen_capture.h"
#include "linux/terminal/terminal_colours.h"
#include "linux/terminal/terminal_keys.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"
#include "screen/dac_levels.h"
#include "screen/screen_geometry.h"

namespace {
const long long FrameNanoseconds = 1000000000LL / 30;
const int EscapeWaitMilliseconds = 30; // a lone ESC is the Esc key once nothing follows
const char HalfBlock[] = "\xE2\x96\x80";
const char TakeOverSequence[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// CAN first: it ends any sequence a frame was cut off in the middle of.
const char RestoreSequence[] = "\x18\x1b[0m\x1b[?25h\x1b[?1049l";
const uint64_t UnknownCell = ~uint64_t{0};
// Every signal whose default action ends the process, but SIGINT and SIGQUIT,
// which are the machine's (host_signals.h); the real-time ones besides.
const int EndingSignals[] = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,   SIGTERM,  SIGHUP,
                             SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF,  SIGXCPU,
                             SIGXFSZ, SIGTRAP, SIGSYS,  SIGIO,   SIGPWR,    SIGSTKFLT};

int TerminalFd = -1; // the terminal itself, on a descriptor of our own
int KeyboardFd = -1;
int KeptOutput = -1; // the program's standard output while the view is up
termios SavedModes;
termios RawModes;
volatile sig_atomic_t TakenOver;
bool HalfBlocks; // the locale's codeset is UTF-8
int ResizePipe[2] = {-1, -1};
volatile sig_atomic_t Resized = 1;
ColourDepth Colours;
bool KeyboardGone;
std::string PendingKeys;
long long LastFrame;

ScreenArea Cells; // where the picture is, in cells
std::vector<uint64_t> ShownCells;
uint32_t EntryColours[256]; // each DAC entry as 0xRRGGBB or an xterm index
uint8_t ColouredPalette[256][3];
bool ColoursKnown;
std::string Frame;
int CursorAtRow;
int CursorAtColumn;
uint32_t ForegroundNow;
uint32_t BackgroundNow;

long long Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void WriteAll(int file, const char *data, size_t length) {
    while (length > 0) {
        const ssize_t written = write(file, data, length);
        if (written > 0) {
            data += written;
            length -= static_cast<size_t>(written);
        } else if (written < 0 && errno != EINTR) {
            return; // the terminal is gone: nothing more to show
        }
    }
}

// Only async-signal-safe calls: this runs from the crash handlers too.
void RestoreTerminal() {
    if (TakenOver == 0) {
        return;
    }
    TakenOver = 0;
    WriteAll(TerminalFd, RestoreSequence, sizeof RestoreSequence - 1);
    tcsetattr(KeyboardFd, TCSANOW, &SavedModes);
    SendConsoleOutputTo(STDOUT_FILENO);
}

void RestoreAndDie(int number) {
    RestoreTerminal();
    raise(number); // SA_RESETHAND: the default action, once this handler returns
}

void NoteResize(int) {
    const int saved = errno;
    Resized = 1;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = write(ResizePipe[1], &byte, 1);
    errno = saved;
}

// Async-signal-safe, as RestoreTerminal: the modes as the shell left them
// while we were stopped, then ours again.
void TakeTerminal() {
    if (TakenOver != 0) {
        return;
    }
    tcgetattr(KeyboardFd, &SavedModes);
    tcsetattr(KeyboardFd, TCSANOW, &RawModes);
    WriteAll(TerminalFd, TakeOverSequence, sizeof TakeOverSequence - 1);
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
    RestoreTerminal();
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
    atexit(RestoreTerminal);
}

void AppendNumber(unsigned value) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        Frame += digits[--count];
    }
}

void AppendCell(uint32_t top, uint32_t bottom) {
    if (!HalfBlocks) { // one colour a cell: a space on it
        if (bottom != BackgroundNow) {
            Frame += "\x1b[";
            AppendSgrBackground(Colours, bottom, &Frame);
            Frame += 'm';
            BackgroundNow = bottom;
        }
        Frame += ' ';
        return;
    }
    if (top != ForegroundNow || bottom != BackgroundNow) {
        Frame += "\x1b[";
        AppendSgrColours(Colours, top, bottom, &Frame);
        Frame += 'm';
        ForegroundNow = top;
        BackgroundNow = bottom;
    }
    Frame += HalfBlock;
}

void MoveCursor(int row, int column) {
    if (row == CursorAtRow && column == CursorAtColumn) {
        return;
    }
    Frame += "\x1b[";
    AppendNumber(static_cast<unsigned>(row + 1));
    Frame += ';';
    AppendNumber(static_cast<unsigned>(column + 1));
    Frame += 'H';
    CursorAtRow = row;
    CursorAtColumn = column;
}

void UpdateEntryColours() {
    if (ColoursKnown && memcmp(ColouredPalette, DacPalette, sizeof ColouredPalette) == 0) {
        return;
    }
    memcpy(ColouredPalette, DacPalette, sizeof ColouredPalette);
    ColoursKnown = true;
    for (int entry = 0; entry < 256; entry++) {
        const uint8_t red = DacLevelTo8Bit(DacPalette[entry][0]);
        const uint8_t green = DacLevelTo8Bit(DacPalette[entry][1]);
        const uint8_t blue = DacLevelTo8Bit(DacPalette[entry][2]);
        EntryColours[entry] = TerminalColour(Colours, red, green, blue);
    }
}

// The screen pixel at the middle of half-cell (column, line) of the picture.
uint32_t HalfCellColour(const ScreenArea &area, int column, int line) {
    const int x = (2 * column + 1) * DisplayWidth / (2 * area.width);
    const int y = (2 * line + 1) * DisplayHeight / (4 * area.height);
    return EntryColours[DisplayMemory[y * DisplayWidth + x]];
}

// A cell's top and bottom colours; without half blocks, both the pixel at
// the cell's middle.
uint64_t CellColours(const ScreenArea &area, int column, int row) {
    if (!HalfBlocks) {
        const int x = (2 * column + 1) * DisplayWidth / (2 * area.width);
        const int y = (2 * row + 1) * DisplayHeight / (2 * area.height);
        const uint32_t colour = EntryColours[DisplayMemory[y * DisplayWidth + x]];
        return uint64_t{colour} << 32 | colour;
    }
    return uint64_t{HalfCellColour(area, column, 2 * row)} << 32 |
           HalfCellColour(area, column, 2 * row + 1);
}

ScreenArea TerminalCells(int reservedRows) {
    winsize size = {};
    if (ioctl(TerminalFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        size.ws_col = 80;
        size.ws_row = 24;
    }
    const int rows = size.ws_row > reservedRows ? size.ws_row - reservedRows : 1;
    return TerminalPictureCells(size.ws_col, rows);
}

// One frame: only the cells that changed, in one write.
void DrawFrame() {
    LastFrame = Now();
    Frame.clear();
    if (Resized != 0) {
        Resized = 0;
        Cells = TerminalCells(0);
        ShownCells.assign(static_cast<size_t>(Cells.width) * static_cast<size_t>(Cells.height),
                          UnknownCell);
        Frame += "\x1b[0m\x1b[2J";
        ForegroundNow = BackgroundNow = ~uint32_t{0};
    }
    if (VideoMode == GraphicsMode320x200) {
        UpdateEntryColours();
        CursorAtRow = CursorAtColumn = -1;
        for (int row = 0; row < Cells.height; row++) {
            for (int column = 0; column < Cells.width; column++) {
                uint64_t &shown = ShownCells[static_cast<size_t>(row * Cells.width + column)];
                const uint64_t cell = CellColours(Cells, column, row);
                if (shown == cell) {
                    continue;
                }
                shown = cell;
                MoveCursor(Cells.y + row, Cells.x + column);
                AppendCell(static_cast<uint32_t>(cell >> 32), static_cast<uint32_t>(cell));
                CursorAtColumn++;
            }
        }
    }
    WriteAll(TerminalFd, Frame.data(), Frame.size());
}

// The picture as lines at the cursor, for the person's own screen.
void WritePictureLines() {
    // The command line above it, the report, vgaview's line about it and a
    // prompt below fit on one screen.
    const ScreenArea area = TerminalCells(4);
    Frame.clear();
    UpdateEntryColours();
    ForegroundNow = BackgroundNow = ~uint32_t{0};
    for (int row = 0; row < area.height; row++) {
        for (int column = 0; column < area.width; column++) {
            const uint64_t cell = CellColours(area, column, row);
            AppendCell(static_cast<uint32_t>(cell >> 32), static_cast<uint32_t>(cell));
        }
        Frame += "\x1b[0m\r\n";
        ForegroundNow = BackgroundNow = ~uint32_t{0};
    }
    WriteAll(TerminalFd, Frame.data(), Frame.size());
}

void TakeKeys(bool waited) {
    char bytes[256];
    pollfd ready = {KeyboardGone ? -1 : KeyboardFd, POLLIN, 0};
    while (poll(&ready, 1, 0) > 0 && (ready.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const ssize_t got = read(KeyboardFd, bytes, sizeof bytes);
        if (got > 0) {
            PendingKeys.append(bytes, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            break;
        }
        KeyboardGone = true; // the terminal went away: the person is done, as the break key
        ready.fd = -1;
        PressBreakKey();
        break;
    }
    std::vector<uint16_t> keystrokes;
    DecodeTerminalKeys(&PendingKeys, waited, &keystrokes);
    for (const uint16_t keystroke : keystrokes) {
        KeyboardBufferPut(keystroke);
    }
}

void Service() {
    TakeKeys(false);
    if (Resized != 0 || Now() - LastFrame >= FrameNanoseconds) {
        DrawFrame();
    }
}

void Show() {
    TakeKeys(false);
    DrawFrame();
}

void WaitForInput() {
    pollfd waits[3] = {{KeyboardGone ? -1 : KeyboardFd, POLLIN, 0},
                       {HostSignalWakeDescriptor(), POLLIN, 0},
                       {ResizePipe[0], POLLIN, 0}};
    const int timeout = PendingKeys.empty() ? -1 : EscapeWaitMilliseconds;
    const int ready = poll(waits, 3, timeout);
    if (ready < 0) {
        return; // EINTR: the caller services the signal
    }
    if (waits[1].revents != 0) {
        DrainHostSignalWake();
    }
    if (waits[2].revents != 0) {
        char bytes[64];
        while (read(ResizePipe[0], bytes, sizeof bytes) > 0) {
        }
        DrawFrame();
    }
    TakeKeys(ready == 0);
}

void ReplayKeptOutput() {
    if (KeptOutput < 0) {
        return;
    }
    char bytes[4096];
    ssize_t got;
    lseek(KeptOutput, 0, SEEK_SET);
    while ((got = read(KeptOutput, bytes, sizeof bytes)) > 0) {
        WriteAll(STDOUT_FILENO, bytes, static_cast<size_t>(got));
    }
    close(KeptOutput);
    KeptOutput = -1;
}

void Close() {
    if (TakenOver == 0) {
        return;
    }
    const bool graphics = VideoMode == GraphicsMode320x200;
    RestoreTerminal();
    if (graphics) {
        WritePictureLines(); // the display stays in mode 13h: so does the picture
    }
    ReplayKeptOutput();
    if (!graphics) {
        const std::string text = TextScreenAsText();
        WriteAll(STDOUT_FILENO, text.data(), text.size());
    }
}

const Monitor TerminalMonitor = {"terminal", Service, Show, WaitForInput, nullptr, Close};

// The person's locale, as a terminal program reads it; the machine's own stays "C".
bool LocaleIsUtf8() {
    const char *current = setlocale(LC_CTYPE, nullptr);
    const std::string before = current != nullptr ? current : "C";
    bool utf8 = false;
    if (setlocale(LC_CTYPE, "") != nullptr) {
        const char *codeset = nl_langinfo(CODESET);
        utf8 = codeset != nullptr && strcmp(codeset, "UTF-8") == 0;
    }
    setlocale(LC_CTYPE, before.c_str());
    return utf8;
}
} // namespace

bool TerminalCanDraw(std::string *cause) {
    const char *term = getenv("TERM");
    if (!isatty(STDOUT_FILENO)) {
        *cause = "standard output is not a terminal";
    } else if (term == nullptr || *term == 0) {
        *cause = "TERM is not set";
    } else if (strcmp(term, "dumb") == 0) {
        *cause = "TERM=dumb cannot draw";
    } else if (ChooseColourDepth(getenv("COLORTERM"), term, &Colours, cause)) {
        return true;
    }
    return false;
}

const Monitor *OpenTerminalMonitor(std::string *error) {
    KeyboardFd = isatty(STDIN_FILENO) ? STDIN_FILENO : open("/dev/tty", O_RDONLY | O_CLOEXEC);
    if (KeyboardFd < 0 || tcgetattr(KeyboardFd, &SavedModes) != 0) {
        *error = std::string("no terminal keyboard: ") + strerror(errno);
        return nullptr;
    }
    TerminalFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (TerminalFd < 0 || pipe2(ResizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = std::string("cannot take the terminal: ") + strerror(errno);
        return nullptr;
    }
    if (!ChooseColourDepth(getenv("COLORTERM"), getenv("TERM"), &Colours, error)) {
        return nullptr;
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
    HalfBlocks = LocaleIsUtf8();
    InstallHandlers();
    KeptOutput = memfd_create("vgaview-standard-output", MFD_CLOEXEC);
    TakenOver = 1;
    if (tcsetattr(KeyboardFd, TCSANOW, &raw) != 0) {
        *error = std::string("cannot set the terminal's keyboard: ") + strerror(errno);
        RestoreTerminal();
        return nullptr;
    }
    if (KeptOutput >= 0) {
        SendConsoleOutputTo(KeptOutput);
    }
    WriteAll(TerminalFd, TakeOverSequence, sizeof TakeOverSequence - 1);
    return &TerminalMonitor;
}
