// Host signals that reach the machine:
//   SIGINT   the system's Ctrl-C interruption (DOS's INT 23h)
//   SIGQUIT  the break key, so that a script or Ctrl-\ can press it
// The handlers only take note; the machine acts at its next service call.
// A pipe is written too, so that a wait in poll() wakes up.
#pragma once

#include <sys/types.h>

void InstallHostSignals();
// An async-signal-safe call made at once on SIGINT, before the machine acts
// at its next service call: for a monitor that may be held up meanwhile.
void SetInterruptHook(void (*hook)());
// An interruption from within the process, as SIGINT brings one (the
// window closed while the program runs), without the interrupt hook.
void InterruptFromHost();
int HostSignalWakeDescriptor();
void DrainHostSignalWake();
bool TakeInterruptSignal();
bool TakeBreakSignal();
// Whether either has come and not been taken, leaving it so.
bool HostSignalPending();

// Descriptors 0, 1 and 2 that are closed are opened on /dev/null, so that
// no descriptor the machine makes lands there and is taken for standard
// input or output; a closed standard input is then the end of input.
void KeepStandardDescriptors();
// One write() that fails with EPIPE where the reader has gone, as a write
// on DOS fails, instead of ending the process by SIGPIPE; a SIGPIPE sent
// from outside still ends it.
ssize_t WriteWithoutPipeSignal(int file, const void *data, size_t length);
