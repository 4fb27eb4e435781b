// Times a viewer from its start to the moment its window shows the top of
// the picture, under an X server: vgaview draws bottom row first and a
// viewer such as feh draws once, so the top showing means the whole does.
//   first_picture TITLE-PART COMMAND [ARG...]
// Prints the milliseconds; the command is killed once it is seen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {
double Milliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The first viewable window below parent whose title holds part.
Window FindWindow(Display *display, Window parent, const char *part) {
    Window root, up, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; i++) {
        char *name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr &&
            strstr(name, part) != nullptr &&
            XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found = children[i];
        }
        if (name != nullptr) {
            XFree(name);
        }
        if (found == 0) {
            found = FindWindow(display, children[i], part);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Whether the pixel a tenth of the way down the middle of the window is lit.
bool TopShown(Display *display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return false;
    }
    XImage *image = XGetImage(display, window, attributes.width / 2, attributes.height / 10, 1, 1,
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return (pixel & 0xFFFFFF) != 0;
}

int IgnoreErrors(Display *, XErrorEvent *) {
    return 0;
} // a window may vanish while looked at
} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: first_picture TITLE-PART COMMAND [ARG...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fprintf(stderr, "first_picture: no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const double start = Milliseconds();
    const pid_t viewer = fork();
    if (viewer == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double seen = -1;
    while (seen < 0 && Milliseconds() - start < 10000) {
        const Window window = FindWindow(display, DefaultRootWindow(display), argv[1]);
        if (window != 0 && TopShown(display, window)) {
            seen = Milliseconds() - start;
        } else {
            usleep(500);
        }
    }
    kill(viewer, SIGKILL);
    waitpid(viewer, nullptr, 0);
    XCloseDisplay(display);
    if (seen < 0) {
        fprintf(stderr, "first_picture: no picture within 10 s\n");
        return 1;
    }
    printf("%.1f\n", seen);
    return 0;
}
