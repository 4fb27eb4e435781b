// Runs the program once on the emulated PC in a child process, so that every
// run starts from a machine and a program whose globals are all zero, and
// records what a person and the system would see at the end.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "linux/dos/file_service_hooks.h"
#include "pc/hardware/text_screen.h"
#include "pc/hardware/vga_memory.h"

struct RunRecord {
    bool exited;       // false if the child died by a signal
    int status;        // exit status of the program
    uint8_t videoMode; // at the end
    uint8_t cursorColumn, cursorRow;
    bool waitedForKey;                         // the program started its key wait
    uint8_t screenAtWait[VisibleDisplayBytes]; // display memory when the key wait started
    uint8_t screenAtEnd[VisibleDisplayBytes];  // display memory at the end
    uint8_t dac[256][3];                       // at the end
    TextCell text[TextRows][TextColumns];      // at the end
    uint8_t keystrokesLeft;                    // in the keyboard buffer at the end
    int hostInputWaits;                        // times the keyboard had to wait for the host
    int descriptorsLeftOpen; // host descriptors open at the end, less those at the start
    int eventCount;
    DosFileEvent events[512];
};

struct RunResult : RunRecord {
    std::string standardOutput;
};

// What a test does to the run; every field is optional.
struct RunSetup {
    std::string folder;          // the current folder of the run
    bool dropPrivileges = false; // run as nobody when root, so file modes apply
    bool noFreeHandle = false;   // the host has no descriptor left for the open
    // A file call (counted from 0 over open, reads and close) and what happens
    // just before it is made.
    int actionAtCall = -1;
    enum Action {
        None,
        PressKey,
        PressBreak,
        RaiseInterrupt,
        FailWithHostError,
        DeliverShort,
        TruncateFile,
    } action = None;
    int hostError = 0;              // for FailWithHostError
    int deliverAtMost = 0;          // for DeliverShort
    long truncateTo = 0;            // for TruncateFile: train.tga's new length
    bool removeFolderFirst = false; // the current folder is removed before the run
    int folderMode = -1;            // the current folder's mode once the run is in it, if not -1
    int secondActionAtCall = -1;    // a second, for sequences
    Action secondAction = None;
    bool breakDuringWait = false; // the break key is pressed when the program waits
};

RunResult RunProgramInChild(const RunSetup &setup);
