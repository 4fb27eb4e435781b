// The emulated PC as a whole: which monitor shows it, the settings it was
// started with, and the run of the one program on it.
#pragma once

#include <stdint.h>

#include "pc/machine_settings.h"

// How the screen reaches a person and keystrokes reach the machine.
struct Monitor {
    const char *name;
    // Called at every service call of the running program (each DOS or BIOS
    // call, so about once a row): the monitor keeps its own pace from here.
    void (*service)();
    // Shows the screen as it stands (the program starts its key wait).
    void (*show)();
    // Blocks until host input or a signal may have arrived; puts keystrokes in
    // the keyboard buffer.
    void (*wait_for_input)();
    // The program has ended; gives the host back what the monitor took.
    void (*close)();
};

// Every part as at power-on: text mode, blank screens, an empty keyboard
// buffer, no files open, the interrupt vectors at their defaults.
void PowerOnMachine();
// Powers on, takes the settings and the monitor, and hooks the host's signals.
void StartMachine(const MachineSettings &settings, const Monitor *monitor);
// Runs the program to its end and returns its exit status.
uint8_t RunMachine();

// Acts on what arrived from the host asynchronously: the break key, an interruption.
void ServiceMachine();
void MachineKeyWaitStarted();
void WaitForHostInput();
