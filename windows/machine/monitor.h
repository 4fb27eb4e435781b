// How the emulated PC's screen reaches a person on Windows and keystrokes
// reach the machine: a window, or none.
#pragma once

#include <stdint.h>

struct Monitor {
    // At every service call of the running program (each DOS or BIOS call,
    // so about once a row): the window's messages are taken from here.
    void (*service)();
    // The program starts its key wait: the screen as it stands.
    void (*show)();
    // Until input or the break key or an interruption may have arrived;
    // keystrokes go in the keyboard buffer.
    void (*waitForInput)();
    // After a failure in mode 13h: the final screen kept until the person
    // is done with it. Null where nobody sees it.
    void (*holdFinalScreen)(uint8_t status);
    // After the last run (a monitor serves each of several runs in turn).
    void (*close)();
};

// Told by a monitor the person has closed: no run of a next picture follows.
void MonitorClosedByPerson();
