// How the emulated PC's screen reaches a person on Linux and keystrokes reach
// the machine: a window, the terminal, or none.
#pragma once

#include <stdint.h>

struct Monitor {
    const char *name; // "window", "terminal" or "none"
    // Called at every service call of the running program (each DOS or BIOS
    // call, so about once a row): the monitor keeps its own pace from here.
    void (*service)();
    // Shows the screen as it stands (the program starts its key wait).
    void (*show)();
    // Blocks until host input or a signal may have arrived; puts keystrokes in
    // the keyboard buffer.
    void (*waitForInput)();
    // The program has ended after a failure, the display still in mode 13h
    // (or a message is on the screen): keeps the final screen shown, saying
    // why ("ended with status 100"), until the person is done with it (the
    // terminal leaves it on the person's screen as it closes). Null where
    // nobody sees it.
    void (*holdFinalScreen)(const char *why);
    // The last run has ended (a monitor serves each of several runs in turn):
    // gives the host back what the monitor took.
    void (*close)();
    // What the screen shows, for a window's title (window_title.h). Null
    // where nothing has a title.
    void (*setTitle)(const char *title);
};

// Told by a monitor the person has closed (the window's close button, its
// display gone): however this run ends, no run of a next picture follows.
void MonitorClosedByPerson();
