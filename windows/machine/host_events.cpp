#include "windows/machine/host_events.h"

namespace {
volatile LONG Interrupted;
volatile LONG BreakPressed;
HANDLE Wake;

BOOL WINAPI NoteConsoleEvent(DWORD event) {
    if (event == CTRL_BREAK_EVENT) {
        NoteBreakKey();
    } else {
        InterlockedExchange(&Interrupted, 1);
        SetEvent(Wake);
    }
    // Ctrl+C and Ctrl+Break are the machine's; closing the console ends the
    // process once this returns, whatever it says.
    return TRUE;
}
} // namespace

void InstallHostEvents() {
    if (Wake == nullptr) {
        Wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
    SetConsoleCtrlHandler(NoteConsoleEvent, TRUE);
}

HANDLE HostEventWake() {
    return Wake;
}

void NoteBreakKey() {
    InterlockedExchange(&BreakPressed, 1);
    SetEvent(Wake);
}

bool TakeInterruption() {
    return InterlockedExchange(&Interrupted, 0) != 0;
}

bool HostEventPending() {
    return Interrupted != 0 || BreakPressed != 0;
}

bool TakeBreakKey() {
    return InterlockedExchange(&BreakPressed, 0) != 0;
}
