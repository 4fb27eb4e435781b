// Host signals that reach the machine:
//   SIGINT   the system's Ctrl-C interruption (DOS's INT 23h)
//   SIGQUIT  the break key, so that a script or Ctrl-\ can press it
// The handlers only take note; the machine acts at its next service call.
// A pipe is written too, so that a wait in poll() wakes up.
#pragma once

void InstallHostSignals();
int HostSignalWakeDescriptor();
void DrainHostSignalWake();
bool TakeInterruptSignal();
bool TakeBreakSignal();
