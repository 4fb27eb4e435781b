// The emulated PC's screen in the terminal that runs vgaview: the terminal
// asked once at start what it shows (terminal_asking.h), then drawn in the
// best mode it has (terminal_mode.h), at most 30 frames a second, each frame
// only what changed since the one before. A slow terminal's late answers are
// in late_replies.h, what the view leaves on the screen in terminal_leaving.h.
#include "linux/terminal/terminal_monitor.h"

#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include "linux/posix/monotonic_clock.h"
#include "linux/posix/signals.h"
#include "linux/posix/write_whole.h"
#include "linux/terminal/block_encoder.h"
#include "linux/terminal/kitty_encoder.h"
#include "linux/terminal/late_replies.h"
#include "linux/terminal/pixel_layout.h"
#include "linux/terminal/sixel_encoder.h"
#include "linux/terminal/terminal_asking.h"
#include "linux/terminal/terminal_colours.h"
#include "linux/terminal/terminal_keys.h"
#include "linux/terminal/terminal_leaving.h"
#include "linux/terminal/terminal_session.h"
#include "linux/terminal/terminal_size.h"
#include "linux/terminal/tmux_passthrough.h"
#include "linux/terminal/tmux_settings.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"
#include "screen/screen_geometry.h"

namespace {
const long long FrameNanoseconds = 1000000000LL / 30;
const int EscapeWaitMilliseconds = 30; // a lone ESC is the Esc key once nothing follows
// A terminal that answers nothing costs this, once.
const int AnswerWaitMilliseconds = 300;
// Where no answer says how big a cell is, for a pixel mode asked for.
const int AssumedCellWidth = 10;
const int AssumedCellHeight = 20;

ColourDepth Colours;
TerminalMode AskedMode;
TerminalMode Mode;
bool Utf8;
bool ModeChanged; // by a slow terminal's late answers: draw all anew
bool ThroughTmux;
TmuxSettings Tmux;
TerminalReplies Replies;
bool KeyboardGone;
std::string PendingKeys;
long long LastFrame;
// tmux knows nothing of an image passed through it, and on a busy machine
// part of one was seen lost under tmux's own drawing: once the screen has
// been still this long, the whole image is sent once more.
const long long ResendNanoseconds = 250'000'000;
long long ResendAt; // 0: nothing to send again

BlockView Blocks;
PixelLayout Layout;
std::vector<uint8_t> ShownImage; // as last drawn; empty: nothing drawn yet
std::vector<uint8_t> NewImage;
uint8_t ShownPalette[256][3];
std::string Frame;

bool CellPixels(const winsize &size, int *width, int *height) {
    return CellPixels(Replies, size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel, width,
                      height);
}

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

// The mode and colours from what the terminal has said so far: at start, and
// again when a terminal slower than the wait has answered after all.
void ChooseMode() {
    if (!ThroughTmux) { // tmux draws the colours itself, as it can
        Colours = AnsweredColourDepth(Colours, Replies.colours, Replies.directColour);
    }
    int cellWidth = 0, cellHeight = 0;
    const winsize size = TerminalSize();
    const bool cellKnown = CellPixels(size, &cellWidth, &cellHeight);
    // xterm gives the window's own size as its largest sixel: no limit of its
    // own, and the window may grow.
    if (Replies.sixelWidth >= size.ws_col * cellWidth) {
        Replies.sixelWidth = 0;
    }
    if (Replies.sixelHeight >= size.ws_row * cellHeight) {
        Replies.sixelHeight = 0;
    }
    Mode = ChooseTerminalMode(AskedMode, Replies, cellKnown, Utf8);
    if (Mode == TerminalMode::Kitty) {
        EraseKittyImageOnLeaving(ThroughTmux);
    }
    Blocks.colours = Colours;
    Blocks.halfBlocks = Utf8 && Mode != TerminalMode::Spaces;
}

void AppendCursor(int row, int column) {
    Frame += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

void AppendPixels(bool all) {
    if (all) {
        const winsize size = TerminalSize();
        int cellWidth = AssumedCellWidth, cellHeight = AssumedCellHeight;
        CellPixels(size, &cellWidth, &cellHeight);
        Layout = LayOutPixels(size.ws_col, size.ws_row, cellWidth, cellHeight,
                              Mode == TerminalMode::Sixel ? Replies.sixelWidth : 0,
                              Mode == TerminalMode::Sixel ? Replies.sixelHeight : 0);
        ShownImage.clear();
    }
    DrawPixelImage(DisplayMemory, Layout, &NewImage);
    ScreenArea area = {0, 0, Layout.imageWidth, Layout.imageHeight};
    const bool whole = ShownImage.size() != NewImage.size();
    if (!whole && !ChangedCells(ShownImage, ShownPalette, NewImage, DacPalette, Layout, &area)) {
        return;
    }
    std::string picture;
    if (Mode == TerminalMode::Kitty) {
        if (whole) {
            AppendCursor(0, 0);
            EncodeKittyImage(NewImage.data(), Layout.imageWidth, area, 1, DacPalette, &picture);
        } else {
            EncodeKittyEdit(NewImage.data(), Layout.imageWidth, area, DacPalette, &picture);
        }
    } else {
        AppendCursor(area.y / Layout.cellHeight, area.x / Layout.cellWidth);
        EncodeSixel(NewImage.data(), Layout.imageWidth, area, DacPalette, &picture);
    }
    if (ThroughTmux) {
        AppendThroughTmux(picture, &Frame);
    } else {
        Frame += picture;
    }
    ShownImage.swap(NewImage);
    memcpy(ShownPalette, DacPalette, sizeof ShownPalette);
}

void AppendBlocks(bool all) {
    if (all) {
        Blocks.cells = BlockCells(0);
        ForgetBlocks(&Blocks);
    }
    SetBlockColours(&Blocks, DacPalette);
    EncodeBlocks(DisplayMemory, &Blocks, &Frame);
}

// One frame: only what changed, in one write.
void DrawFrame() {
    LastFrame = MonotonicNanoseconds();
    Frame.clear();
    const bool all = TakeRedrawAll() || ModeChanged;
    ModeChanged = false;
    if (all) {
        Frame += "\x1b[0m\x1b[2J";
    }
    if (VideoMode == GraphicsMode320x200) {
        if (Mode == TerminalMode::Kitty || Mode == TerminalMode::Sixel) {
            AppendPixels(all || ShownImage.empty());
            if (ThroughTmux && !Frame.empty()) {
                ResendAt = LastFrame + ResendNanoseconds;
            }
        } else {
            AppendBlocks(all);
        }
    }
    WriteToTerminal(Frame);
}

// The whole image again, over itself: no clearing, which tmux would draw.
void ResendImage() {
    ResendAt = 0;
    if (VideoMode != GraphicsMode320x200 || ShownImage.empty()) {
        return;
    }
    Frame.clear();
    ShownImage.clear();
    AppendPixels(false);
    WriteToTerminal(Frame);
}

void TakeKeys(bool waited) {
    char bytes[256];
    const int keyboard = KeyboardDescriptor();
    pollfd ready = {KeyboardGone ? -1 : keyboard, POLLIN, 0};
    while (poll(&ready, 1, 0) > 0 && (ready.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const ssize_t got = read(keyboard, bytes, sizeof bytes);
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
    // Once all it says is in: the best mode it has, now.
    if (TakeLateReplies(waited, &PendingKeys, &Replies)) {
        const TerminalMode mode = Mode;
        const ColourDepth colours = Colours;
        ChooseMode();
        ModeChanged = ModeChanged || Mode != mode || Colours != colours;
    }
    std::vector<uint16_t> keystrokes;
    DecodeTerminalKeys(&PendingKeys, waited, &keystrokes);
    for (const uint16_t keystroke : keystrokes) {
        KeyboardBufferPut(keystroke);
    }
}

void Service() {
    TakeKeys(false);
    if (RedrawAllWanted() || ModeChanged ||
        MonotonicNanoseconds() - LastFrame >= FrameNanoseconds) {
        DrawFrame();
    }
}

void Show() {
    TakeKeys(false);
    DrawFrame();
}

void WaitForInput() {
    pollfd waits[3] = {{KeyboardGone ? -1 : KeyboardDescriptor(), POLLIN, 0},
                       {HostSignalWakeDescriptor(), POLLIN, 0},
                       {ResizeWakeDescriptor(), POLLIN, 0}};
    int timeout = PendingKeys.empty() ? -1 : EscapeWaitMilliseconds;
    if (timeout < 0 && ResendAt != 0) {
        const long long left = ResendAt - MonotonicNanoseconds();
        timeout = left > 0 ? static_cast<int>(left / 1000000 + 1) : 0;
    }
    const int ready = poll(waits, 3, timeout);
    if (ready < 0) {
        return; // EINTR: the caller services the signal
    }
    if (waits[1].revents != 0) {
        DrainHostSignalWake();
    }
    if (waits[2].revents != 0) {
        DrawFrame();
    }
    TakeKeys(ready == 0);
    if (ModeChanged) {
        DrawFrame();
    } else if (ResendAt != 0 && MonotonicNanoseconds() >= ResendAt) {
        ResendImage();
    }
}

// After a failure the picture stays for the person, with the report below
// it; ended by the person (Ctrl-C, the break key), the screen is left as it
// was before the run.
bool LeavePicture;

void KeepFinalScreen(const char *) {
    LeavePicture = true;
}

// Told once the view has gone: the terminal outside may show every pixel.
const char NoPassthrough[] = "vgaview: in tmux, set -g allow-passthrough on to show every pixel\n";

void Close() {
    const bool taken = TerminalTaken();
    LeaveTerminalView(Mode, ThroughTmux, Replies, Layout, Blocks, LeavePicture, &NewImage, &Frame);
    if (taken && ThroughTmux && Tmux.known && !Tmux.passthrough &&
        AskedMode == TerminalMode::Automatic) {
        WriteWhole(STDERR_FILENO, NoPassthrough, sizeof NoPassthrough - 1);
    }
}

const Monitor TerminalMonitor = {"terminal",      Service, Show,   WaitForInput,
                                 KeepFinalScreen, Close,   nullptr};

// The Linux console shows no pixels, and prints what it does not know. Any
// other is asked, a mode forced or not: its colours count in half blocks too.
bool WorthAsking(const char *term) {
    return term == nullptr || strncmp(term, "linux", 5) != 0;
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
    } else {
        ColourDepth colours = ColourDepth::TrueColour; // the opening chooses its own
        return ChooseColourDepth(getenv("COLORTERM"), term, &colours, cause);
    }
    return false;
}

const Monitor *OpenTerminalMonitor(TerminalMode asked, std::string *error) {
    if (!ChooseColourDepth(getenv("COLORTERM"), getenv("TERM"), &Colours, error) ||
        !OpenTerminalSession(error)) {
        return nullptr;
    }
    const char *tmux = getenv("TMUX");
    ThroughTmux = tmux != nullptr && *tmux != 0;
    if (ThroughTmux) {
        Tmux = AskTmux(AnswerWaitMilliseconds);
        if (Tmux.directColour) {
            Colours = ColourDepth::TrueColour;
        }
    }
    std::string keys;
    // With tmux's passthrough off nothing reaches the terminal outside, nor
    // comes back from it: not asked, not waited for.
    if (WorthAsking(getenv("TERM")) && !(ThroughTmux && Tmux.known && !Tmux.passthrough)) {
        Replies = AskTerminal(TerminalDescriptor(), KeyboardDescriptor(), ThroughTmux,
                              AnswerWaitMilliseconds, &keys);
        AwaitLateReplies(ThroughTmux, Replies);
    }
    PendingKeys += keys;
    ShowTerminalView();
    AskedMode = asked;
    Utf8 = LocaleIsUtf8();
    ChooseMode();
    return &TerminalMonitor;
}
