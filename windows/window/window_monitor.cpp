#include "windows/window/window_monitor.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "desktop/exit_statuses.h"
#include "pc/bios/interrupt_vectors.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/pc_keys.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"
#include "screen/dac_levels.h"
#include "screen/screen_geometry.h"
#include "screen/text_rows.h"
#include "windows/machine/host_events.h"
#include "windows/win32/console.h"
#include "windows/window/window_icon.h"
#include "windows/window/window_keys.h"
#include "windows/window/window_screenshot.h"

namespace {
const ULONGLONG RefreshMilliseconds = 1000 / 70; // a VGA's vertical rate in mode 13h
const char ClassName[] = "vgaview";

HWND Window;
std::string ScreenshotFolder;
bool Shown;     // the window is on the screen, with the program's frame
bool AtKeyWait; // from the key wait's start until the program changes the screen
bool Holding;   // the final screen is held
bool HoldEnded;
bool Closed;      // the person closed it
bool Interrupted; // closed while the program drew: the run ends as interrupted
const uint16_t EscapeKeystroke = 0x011B;
bool FullScreen;
RECT WindowedPlace;
LONG_PTR WindowedStyle;
ULONGLONG LastRefresh;

// What the window shows: the screen when last taken, as a DIB.
struct ScreenDib {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
} Dib;
uint8_t Pixels[VisibleDisplayBytes]; // the DIB's

// The machine's screen as last taken: drawn again only when it moves.
struct SeenScreen {
    uint8_t mode;
    uint8_t palette[256][3];
    uint8_t memory[VisibleDisplayBytes];
} Seen, Now;

bool TakeScreenIfChanged() {
    Now.mode = VideoMode;
    memcpy(Now.palette, DacPalette, sizeof Now.palette);
    memcpy(Now.memory, DisplayMemory, sizeof Now.memory);
    if (memcmp(&Now, &Seen, sizeof Now) == 0) {
        return false;
    }
    Seen = Now;
    for (int entry = 0; entry < 256; entry++) {
        const uint32_t rgb = DacEntryRgb(static_cast<uint8_t>(entry));
        Dib.colours[entry] = {static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8),
                              static_cast<BYTE>(rgb >> 16), 0};
    }
    // Text mode is not drawn: the program only passes through it.
    const bool graphics = Seen.mode == GraphicsMode320x200;
    for (uint32_t at = 0; at < VisibleDisplayBytes; at++) {
        Pixels[at] = graphics ? Seen.memory[at] : 0;
    }
    return true;
}

void Paint(HDC device) {
    RECT client;
    GetClientRect(Window, &client);
    const ScreenArea area = FitFourByThree(client.right, client.bottom);
    const RGBQUAD bar = Dib.colours[0];
    const HBRUSH brush = CreateSolidBrush(RGB(bar.rgbRed, bar.rgbGreen, bar.rgbBlue));
    const RECT bars[4] = {{0, 0, client.right, area.y},
                          {0, area.y + area.height, client.right, client.bottom},
                          {0, area.y, area.x, area.y + area.height},
                          {area.x + area.width, area.y, client.right, area.y + area.height}};
    for (const RECT &part : bars) {
        FillRect(device, &part, brush);
    }
    DeleteObject(brush);
    SetStretchBltMode(device, COLORONCOLOR);
    StretchDIBits(device, area.x, area.y, area.width, area.height, 0, 0, DisplayWidth,
                  DisplayHeight, Pixels, reinterpret_cast<const BITMAPINFO *>(&Dib), DIB_RGB_COLORS,
                  SRCCOPY);
}

void Refresh() {
    LastRefresh = GetTickCount64();
    if (TakeScreenIfChanged()) {
        AtKeyWait = false;
        InvalidateRect(Window, nullptr, FALSE);
    }
    // Opened with the program's own first frame, never a blank one: once
    // it is in mode 13h (or at the key wait, whatever the mode).
    if (!Shown && (Seen.mode == GraphicsMode320x200 || AtKeyWait || Holding)) {
        Shown = true;
        ShowWindow(Window, SW_SHOWNORMAL);
        SetForegroundWindow(Window);
    }
    UpdateWindow(Window);
}

void ToggleFullScreen() {
    FullScreen = !FullScreen;
    if (FullScreen) {
        GetWindowRect(Window, &WindowedPlace);
        WindowedStyle = GetWindowLongPtrA(Window, GWL_STYLE);
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoA(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &monitor);
        SetWindowLongPtrA(Window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        const RECT &all = monitor.rcMonitor;
        SetWindowPos(Window, HWND_TOP, all.left, all.top, all.right - all.left,
                     all.bottom - all.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    } else {
        SetWindowLongPtrA(Window, GWL_STYLE, WindowedStyle);
        const RECT &place = WindowedPlace;
        SetWindowPos(Window, HWND_NOTOPMOST, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    }
    InvalidateRect(Window, nullptr, FALSE);
}

void TakeScreenshot() {
    std::string names;
    std::string error;
    const bool saved = SaveWindowScreenshot(ScreenshotFolder, &names, &error);
    fprintf(stderr, "vgaview: screenshot%s %s\n", saved ? "" : ":",
            (saved ? names : error).c_str());
}

bool Down(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

void KeyDown(WPARAM virtualKey, LPARAM keyData) {
    const bool repeat = (keyData & (1L << 30)) != 0;
    const KeyModifiers modifiers = {Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU)};
    const WindowKey key = WindowKeyOf(static_cast<unsigned>(virtualKey), static_cast<long>(keyData),
                                      modifiers, (GetKeyState(VK_CAPITAL) & 1) != 0);
    const bool ends =
        key.action == WindowKeyAction::Keystroke || key.action == WindowKeyAction::BreakKey;
    if (Holding) {
        HoldEnded = HoldEnded || (ends && !repeat);
    } else if (key.action == WindowKeyAction::Keystroke) {
        KeyboardBufferPut(key.keystroke); // held down, it repeats, as a PC key does
    } else if (repeat) {
        // the others act once a press
    } else if (key.action == WindowKeyAction::BreakKey) {
        NoteBreakKey();
    } else if (key.action == WindowKeyAction::Screenshot) {
        TakeScreenshot();
    } else if (key.action == WindowKeyAction::ToggleFullScreen) {
        ToggleFullScreen();
    }
}

// The person is done, and no next picture is shown: at the key wait that
// is the key it waits for (Esc); while the program draws, the run ends as
// interrupted.
void CloseAsked() {
    if (Holding) {
        HoldEnded = true;
        return;
    }
    if (Closed) {
        return;
    }
    Closed = true;
    MonitorClosedByPerson(); // no next picture
    ShowWindow(Window, SW_HIDE);
    if (AtKeyWait) {
        KeyboardBufferPut(EscapeKeystroke);
    } else {
        Interrupted = true;
    }
}

LRESULT CALLBACK WindowEvent(HWND window, UINT message, WPARAM first, LPARAM second) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC device = BeginPaint(window, &paint);
        Paint(device);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // Paint covers all of it
    case WM_SYSKEYDOWN:
        if (first == VK_F4) {
            return DefWindowProcA(window, message, first, second); // Alt+F4 closes, as anywhere
        }
        KeyDown(first, second);
        return 0;
    case WM_KEYDOWN:
        KeyDown(first, second);
        return 0;
    case WM_SYSCHAR:
    case WM_SYSKEYUP:
        return 0; // Alt's keys are the PC's, not the window menu's
    case WM_LBUTTONDOWN:
        if (Holding) {
            HoldEnded = true;
        } else {
            KeyboardBufferPut(EnterKeystroke);
        }
        return 0;
    case WM_CLOSE:
        CloseAsked();
        return 0;
    default:
        return DefWindowProcA(window, message, first, second);
    }
}

void TakeMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Until a message or the break key or an interruption.
void WaitForMessages() {
    const HANDLE wake = HostEventWake();
    MsgWaitForMultipleObjects(1, &wake, FALSE, INFINITE, QS_ALLINPUT);
}

void Service() {
    if (GetTickCount64() - LastRefresh >= RefreshMilliseconds) {
        TakeMessages();
        Refresh();
    }
    if (Interrupted) {
        Interrupted = false; // told once
        RaiseInterruptionInterrupt();
    }
}

void Show() {
    Refresh();
    AtKeyWait = true;
    Refresh(); // shown now, whatever the mode
    TakeMessages();
}

void WaitForInput() {
    if (Closed) {
        KeyboardBufferPut(EscapeKeystroke);
        return;
    }
    WaitForMessages();
    TakeMessages();
    Refresh();
}

// The final screen of a failed run, its title saying the status, until a
// key, a click, closing the window, the break key or an interruption.
void HoldFinalScreen(uint8_t status) {
    if (Closed) {
        return;
    }
    Holding = true;
    HoldEnded = false;
    char title[80];
    snprintf(title, sizeof title, "vgaview: ended with status %u (press a key or close)", status);
    SetWindowTextA(Window, title);
    Refresh();
    while (!HoldEnded) {
        WaitForMessages();
        if (TakeInterruption() || TakeBreakKey()) {
            break;
        }
        TakeMessages();
    }
    Holding = false;
}

void Close() {
    // What the program left on the text screen ("^C") goes to the console
    // that started it, where the person is looking now.
    if (VideoMode == TextMode80x25 && IsConsole(STD_OUTPUT_HANDLE)) {
        char text[TextScreenTextBytes];
        fwrite(text, 1, TextScreenRows(text), stdout);
        fflush(stdout);
    }
    DestroyWindow(Window);
}

// The icon from its pixels, or null where this build has none.
HICON MadeIcon() {
    if (WindowIconSize <= 0) {
        return nullptr;
    }
    BITMAPV5HEADER header = {};
    header.bV5Size = sizeof header;
    header.bV5Width = WindowIconSize;
    header.bV5Height = -WindowIconSize; // the top row first
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void *bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO *>(&header),
                                            DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr) {
        return nullptr;
    }
    memcpy(bits, WindowIconPixels, sizeof(uint32_t) * WindowIconSize * WindowIconSize);
    const HBITMAP mask = CreateBitmap(WindowIconSize, WindowIconSize, 1, 1, nullptr);
    ICONINFO parts = {TRUE, 0, 0, mask, colour};
    const HICON icon = CreateIconIndirect(&parts);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

const Monitor WindowMonitor = {Service, Show, WaitForInput, HoldFinalScreen, Close};
} // namespace

const Monitor *OpenWindowMonitor(const std::string &title, const std::string &screenshotFolder,
                                 std::string *cause) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA kind = {};
    kind.cbSize = sizeof kind;
    kind.style = CS_HREDRAW | CS_VREDRAW; // the whole picture again at each size
    kind.lpfnWndProc = WindowEvent;
    kind.hInstance = instance;
    kind.hIcon = MadeIcon();
    kind.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    kind.lpszClassName = ClassName;
    if (RegisterClassExA(&kind) == 0) {
        *cause = "the window's class cannot be registered";
        return nullptr;
    }
    const int scale =
        DefaultWindowScale(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    RECT place = {0, 0, ShownWidth * scale, ShownHeight * scale};
    const DWORD style = WS_OVERLAPPEDWINDOW;
    AdjustWindowRect(&place, style, FALSE);
    const std::string caption = title + " - vgaview";
    Window = CreateWindowExA(0, ClassName, caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                             place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                             instance, nullptr);
    if (Window == nullptr) {
        *cause = "Windows made no window (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    Dib.header = {};
    Dib.header.biSize = sizeof Dib.header;
    Dib.header.biWidth = DisplayWidth;
    Dib.header.biHeight = -static_cast<LONG>(DisplayHeight); // the top row first
    Dib.header.biPlanes = 1;
    Dib.header.biBitCount = 8;
    Dib.header.biCompression = BI_RGB;
    Dib.header.biClrUsed = 256;
    ScreenshotFolder = screenshotFolder;
    LastRefresh = GetTickCount64() - RefreshMilliseconds;
    return &WindowMonitor;
}
