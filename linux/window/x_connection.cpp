#include "linux/window/x_connection.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "desktop/exit_statuses.h"
#include "linux/posix/signals.h"

namespace {
volatile sig_atomic_t ServerSocket = -1;
volatile sig_atomic_t ConnectionCut;
volatile sig_atomic_t ServerGone;

void CutServerConnection() {
    if (ServerSocket >= 0) {
        ConnectionCut = 1;
        shutdown(ServerSocket, SHUT_RDWR); // a read or write waiting on it returns
    }
}

void NoteServerGone() {
    if (ConnectionCut == 0 && ServerGone == 0) {
        const char line[] = "vgaview: the connection to the X server was lost\n";
        [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
    }
    ServerGone = 1;
}

// Xlib 1.7 and later: when this returns, Xlib gives the call back and fails
// the later ones at once, so the run goes on to its end.
void ServerGoneExitHandler(Display *, void *) {
    NoteServerGone();
}

using ExitHandlerSetter = void(Display *, XIOErrorExitHandler, void *);

ExitHandlerSetter *FindExitHandlerSetter() {
    return reinterpret_cast<ExitHandlerSetter *>(dlsym(RTLD_DEFAULT, "XSetIOErrorExitHandler"));
}

// Without an exit handler, Xlib exits once this returns: the run ends here,
// with the status of an interruption or a closed window.
int ServerGoneHandler(Display *) {
    NoteServerGone();
    if (FindExitHandlerSetter() == nullptr) {
        _exit(BreakOrInterruptionStatus);
    }
    return 0;
}
} // namespace

void WatchXConnection(Display *display) {
    XSetIOErrorHandler(ServerGoneHandler);
    if (ExitHandlerSetter *setExitHandler = FindExitHandlerSetter()) {
        setExitHandler(display, ServerGoneExitHandler, nullptr);
    }
    ServerSocket = ConnectionNumber(display);
    SetInterruptHook(CutServerConnection);
}

bool XServerGone() {
    return ServerGone != 0;
}

bool XConnectionCutByInterruption() {
    return ConnectionCut != 0;
}
