// The window on an X server, made with Xlib itself (XWayland included): the
// library feh uses, and all a window needs here, so a run on X11 never
// loads SDL. The frame goes in bands of rows from one small buffer by
// XPutImage: on a local server that costs less than MIT-SHM's first touch
// of a whole window's shared memory. Full screen is asked of the window
// manager (EWMH), the close button is WM_DELETE_WINDOW.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "linux/window/window_icon.h"
#include "linux/window/window_module.h"
#include "linux/window/window_system.h"
#include "linux/window/x_connection.h"
#include "screen/four_by_three_scale.h"
#include "screen/screen_geometry.h"

namespace {
// Rows scaled and sent at a time. A window 1000 pixels high takes 20 full bands, 960 rows, and a
// last one of 40.
const int BandRows = 48;

// Indexes into both AtomNames and Atoms, so the order here and the order of the strings must stay
// the same; AtomCount stays last, as it sizes both arrays.
enum AtomName {
    WmProtocols,
    WmDeleteWindow,
    NetWmName,
    NetWmIcon,
    NetWmState,
    NetWmStateFullscreen,
    NetWorkarea,
    Utf8String,
    AtomCount
};
const char *const AtomNames[AtomCount] = {
    "WM_PROTOCOLS",  "WM_DELETE_WINDOW",         "_NET_WM_NAME",  "_NET_WM_ICON",
    "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", "_NET_WORKAREA", "UTF8_STRING"};

// One window for the whole module: VgaviewOpenWindowMonitor fills this state in, and the functions
// of XWindowSystem, which take no window argument, work on it.
Display *Server;
Window TheWindow;
GC Context;
Visual *TheVisual;
int WindowDepth;
Atom Atoms[AtomCount];
// The window's size in pixels as last heard: set at creation, then by ConfigureNotify in
// TakeEvents.
int Width;
int Height;
// Room for BandRows rows at the window's width, kept from one draw to the next to save allocating
// it each time.
std::vector<uint32_t> Band;
bool KeysDown[256]; // to tell a held key's repeat from a press

void TakeEvents() {
    // XPending sends what is buffered and reads what has come without blocking, so the loop ends
    // once the queue is empty.
    while (XPending(Server) > 0) {
        XEvent event;
        XNextEvent(Server, &event);
        switch (event.type) {
        case KeyPress: {
            // Keeps the index within KeysDown's 256 entries.
            const unsigned int keycode = event.xkey.keycode & 0xFF;
            // With detectable auto-repeat on, a held key sends press, press, release: the first
            // press finds false here, the second true, and the release clears it.
            const bool repeat = KeysDown[keycode];
            KeysDown[keycode] = true;
            WindowKeyDown(TranslateXKey(keycode, event.xkey.state), repeat);
            break;
        }
        case KeyRelease:
            KeysDown[event.xkey.keycode & 0xFF] = false;
            break;
        case ButtonPress:
            if (event.xbutton.button == Button1) {
                WindowClicked();
            }
            break;
        case FocusIn:
            memset(KeysDown, 0, sizeof KeysDown); // released elsewhere, unseen
            break;
        case ClientMessage:
            // The close button only sends this message; the window stays until the program acts on
            // it.
            if (event.xclient.message_type == Atoms[WmProtocols] &&
                static_cast<Atom>(event.xclient.data.l[0]) == Atoms[WmDeleteWindow]) {
                WindowCloseAsked();
            }
            break;
        case ConfigureNotify:
            // A move sends this event too, but only a new size calls for another drawing.
            if (event.xconfigure.width != Width || event.xconfigure.height != Height) {
                Width = event.xconfigure.width;
                Height = event.xconfigure.height;
                WindowExposed();
            }
            break;
        case Expose:
            // count is how many Expose events of the same series still follow, so a series asks
            // for one drawing, at its end.
            if (event.xexpose.count == 0) {
                WindowExposed();
            }
            break;
        default:
            break;
        }
    }
}

void Wait(int wakeDescriptor) {
    // Events Xlib has already read into its queue no longer make the socket readable, so poll
    // could sleep with work waiting. The check also sends buffered requests. A lost server is
    // tested first, so that Xlib is not called on a dead connection.
    if (XServerGone() || XEventsQueued(Server, QueuedAfterFlush) > 0) {
        return;
    }
    // No timeout: the wake descriptor or the server must end the wait. Which one did is not looked
    // at, since the monitor takes events after each wait anyway.
    pollfd ready[2] = {{wakeDescriptor, POLLIN, 0}, {ConnectionNumber(Server), POLLIN, 0}};
    poll(ready, 2, -1);
}

void Draw(const uint32_t *frame, uint32_t bar) {
    if (Width <= 0 || Height <= 0) {
        return;
    }
    Band.resize(static_cast<size_t>(Width) * BandRows);
    // The image only borrows Band's memory, so it must not go to XDestroyImage, which would free
    // that memory.
    XImage image = {};
    image.width = Width;
    image.height = BandRows;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char *>(Band.data());
    const uint16_t one = 1;
    // The byte order of this machine, found from the first byte of a 16-bit 1. Xlib swaps the
    // pixels if the server's order differs.
    image.byte_order = *reinterpret_cast<const uint8_t *>(&one) == 1 ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = WindowDepth;
    // Rows are packed without padding, in step with the stride of Width pixels given to
    // ScaleFourByThreeRows: 640 pixels make 2560 bytes.
    image.bytes_per_line = Width * 4;
    image.bits_per_pixel = 32;
    image.red_mask = TheVisual->red_mask;
    image.green_mask = TheVisual->green_mask;
    image.blue_mask = TheVisual->blue_mask;
    // Must follow the fields above, from which Xlib checks the image and picks its pixel
    // functions.
    XInitImage(&image);
    for (int y = 0; y < Height; y += BandRows) {
        const int rows = Height - y < BandRows ? Height - y : BandRows;
        // Each band is scaled into the start of Band, so XPutImage reads from row 0 and places it
        // at row y of the window. A short last band sends only its own rows, though the image
        // still says BandRows.
        ScaleFourByThreeRows(frame, DisplayWidth, DisplayHeight, bar, Width, Height, y, rows,
                             Band.data(), Width);
        XPutImage(Server, TheWindow, Context, &image, 0, 0, 0, y, static_cast<unsigned int>(Width),
                  static_cast<unsigned int>(rows));
    }
    XFlush(Server);
}

void SetTitle(const char *title) {
    // Two titles: WM_NAME for older window managers, and _NET_WM_NAME, which EWMH defines as
    // UTF-8. The 8 is the bits per item, so the length is in bytes, without the closing zero.
    XStoreName(Server, TheWindow, title);
    XChangeProperty(Server, TheWindow, Atoms[NetWmName], Atoms[Utf8String], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(title),
                    static_cast<int>(strlen(title)));
    XFlush(Server);
}

// As EWMH asks: a message to the root window, which the window manager takes.
void ToggleFullScreen() {
    // Only a request: Width and Height stay as they are until the window manager resizes the
    // window and ConfigureNotify reports it.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = TheWindow;
    event.xclient.message_type = Atoms[NetWmState];
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // _NET_WM_STATE_TOGGLE
    event.xclient.data.l[1] = static_cast<long>(Atoms[NetWmStateFullscreen]);
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(Server, DefaultRootWindow(Server), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(Server);
}

// Unmapped, not destroyed, so TheWindow stays valid for later calls to Draw or SetTitle.
void Hide() {
    XUnmapWindow(Server, TheWindow);
    XFlush(Server);
}

// EWMH's icon: its width, its height, then each pixel 0xAARRGGBB, each a
// CARDINAL, which Xlib takes as a long.
void SetIcon() {
    // The two sizes come first, so the property holds 2 + size x size items: an icon of 48 would
    // make 2306.
    std::vector<long> icon = {WindowIconSize, WindowIconSize};
    for (int i = 0; i < WindowIconSize * WindowIconSize; i++) {
        icon.push_back(static_cast<long>(WindowIconPixels[i]));
    }
    XChangeProperty(Server, TheWindow, Atoms[NetWmIcon], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(icon.data()),
                    static_cast<int>(icon.size()));
}

const WindowSystem XWindowSystem = {TakeEvents, Wait, Draw, SetTitle, ToggleFullScreen, Hide};

// The desktop less its panels, as the window manager says, else the screen.
void DesktopSize(int *width, int *height) {
    // The whole screen stands as the answer unless the property below proves usable.
    const int screen = DefaultScreen(Server);
    *width = XDisplayWidth(Server, screen);
    *height = XDisplayHeight(Server, screen);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char *data = nullptr;
    // Asks for the first four items: x, y, width and height of the first desktop's work area. The
    // type, format and count are checked because a window manager may not have set the property,
    // and the call still succeeds then.
    if (XGetWindowProperty(Server, DefaultRootWindow(Server), Atoms[NetWorkarea], 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count >= 4) {
        const long *area = reinterpret_cast<const long *>(data);
        *width = static_cast<int>(area[2]);
        *height = static_cast<int>(area[3]);
    }
    // Freed even where the checks failed, since Xlib may have returned data all the same.
    if (data != nullptr) {
        XFree(data);
    }
}

// Pixels as the frame holds them, 0xRRGGBB in 32 bits: what every X server
// of a PC offers as its default visual.
bool FrameFitsVisual() {
    // Draw sends the frame's pixels unconverted, so the masks must match exactly.
    if (TheVisual->c_class != TrueColor || TheVisual->red_mask != 0xFF0000 ||
        TheVisual->green_mask != 0xFF00 || TheVisual->blue_mask != 0xFF) {
        return false;
    }
    int count = 0;
    XPixmapFormatValues *formats = XListPixmapFormats(Server, &count);
    bool fits = false;
    for (int i = 0; i < count; i++) {
        // A depth of 24 does not settle how pixels are packed; Draw needs 32 bits for each.
        fits = fits || (formats[i].depth == WindowDepth && formats[i].bits_per_pixel == 32);
    }
    if (formats != nullptr) {
        XFree(formats);
    }
    return fits;
}

// For failures once Server is open: closing the connection also makes the server drop any window
// already created. A cause too long for error is cut short.
const Monitor *Fail(const char *cause, char *error, size_t errorSize) {
    snprintf(error, errorSize, "%s", cause);
    XCloseDisplay(Server);
    return nullptr;
}
} // namespace

extern "C" __attribute__((visibility("default"))) const Monitor *
VgaviewOpenWindowMonitor(const char *screenshotFolder, char *error, size_t errorSize) {
    // Makes the compiler compare this signature with the one the loader casts dlsym's result to;
    // nothing else would notice a difference.
    [[maybe_unused]] OpenWindowMonitorFunction *checked = VgaviewOpenWindowMonitor;
    Server = XOpenDisplay(nullptr);
    if (Server == nullptr) {
        // The text must begin with NO_X_SERVER_CAUSE: LoadWindowMonitor compares that beginning to
        // decide whether SDL is worth a try.
        snprintf(error, errorSize, NO_X_SERVER_CAUSE " %s", XDisplayName(nullptr));
        return nullptr;
    }
    const int screen = DefaultScreen(Server);
    TheVisual = DefaultVisual(Server, screen);
    WindowDepth = DefaultDepth(Server, screen);
    if (!FrameFitsVisual()) {
        return Fail("the X server's visual is not 24-bit true colour", error, errorSize);
    }
    // Fetches all the atoms in one exchange with the server; False has it create those it does not
    // know yet.
    XInternAtoms(Server, const_cast<char **>(AtomNames), AtomCount, False, Atoms);
    int desktopWidth = 0;
    int desktopHeight = 0;
    DesktopSize(&desktopWidth, &desktopHeight);
    const int scale = DefaultWindowScale(desktopWidth, desktopHeight);
    Width = ShownWidth * scale;
    Height = ShownHeight * scale;

    // No background: the server never paints the window before the frame does.
    XSetWindowAttributes attributes = {};
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    // Selects the events TakeEvents handles; ClientMessage needs no mask, and StructureNotifyMask
    // brings ConfigureNotify.
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | FocusChangeMask |
                            ExposureMask | StructureNotifyMask;
    const Window root = RootWindow(Server, screen);
    // Centred on the whole screen: a window 640 wide on a screen of 1920 starts at x 640. The
    // window manager may place it elsewhere.
    TheWindow = XCreateWindow(Server, root, (XDisplayWidth(Server, screen) - Width) / 2,
                              (XDisplayHeight(Server, screen) - Height) / 2,
                              static_cast<unsigned int>(Width), static_cast<unsigned int>(Height),
                              0, WindowDepth, InputOutput, TheVisual,
                              CWBackPixmap | CWBorderPixel | CWEventMask, &attributes);
    XSizeHints *size = XAllocSizeHints();
    XWMHints *wm = XAllocWMHints();
    XClassHint *kind = XAllocClassHint();
    if (size == nullptr || wm == nullptr || kind == nullptr) {
        return Fail("out of memory", error, errorSize);
    }
    size->flags = PMinSize;
    size->min_width = ShownWidth;
    size->min_height = ShownHeight;
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    kind->res_name = const_cast<char *>("vgaview");
    kind->res_class = const_cast<char *>("Vgaview");
    XSetWMProperties(Server, TheWindow, nullptr, nullptr, nullptr, 0, size, wm, kind);
    XFree(size);
    XFree(wm);
    XFree(kind);
    // Without this a window manager closes the window by cutting the connection, and
    // WindowCloseAsked is never reached.
    XSetWMProtocols(Server, TheWindow, &Atoms[WmDeleteWindow], 1);
    Context = XCreateGC(Server, TheWindow, 0, nullptr);
    // A held key comes as presses alone, with no release between.
    XkbSetDetectableAutoRepeat(Server, True, nullptr);
    // The title and icon are set before mapping, so the window manager finds them when the window
    // first appears.
    SetTitle("vgaview");
    SetIcon();
    XMapWindow(Server, TheWindow);
    XFlush(Server);
    WatchXConnection(Server);
    return StartWindowMonitor(&XWindowSystem, screenshotFolder);
}
