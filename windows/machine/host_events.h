// What reaches the machine from outside the program on Windows:
//   Ctrl+C in the console (CTRL_C_EVENT), and closing the console: the
//           system's interruption (DOS's INT 23h)
//   Ctrl+Break (CTRL_BREAK_EVENT), or the window's Ctrl+Break: the break key
// The console's handler runs on a thread of its own and only takes note;
// the machine acts at its next service call. An event wakes a wait.
#pragma once

#include <windows.h>

void InstallHostEvents();
// Set on each interruption or break; a wait for input waits on it too.
HANDLE HostEventWake();
void NoteBreakKey();
bool TakeInterruption();
bool TakeBreakKey();
// Whether either has come and not been taken, leaving it so.
bool HostEventPending();
