// What vgaview's front door (vgaview_main.h) asks of the desktop host it is
// linked with: the picture made ready for the program, the monitor, the
// run. Each host (linux/, windows/) defines these over its own system.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "desktop/settings.h"
#include "picture/picture_converter.h"

// Before the command line is read: the process as the host needs it.
void PrepareHostProcess();
// --save-tga: PICTURE converted into target, fitted as `fit` says, written
// whole or not at all. False with the reason, in words after "vgaview: ".
bool SavePictureAsTga(const char *picture, const char *target, PictureFit fit, std::string *reason);
// The program's train.tga made ready: picture null for train.tga in the
// current folder, "-" for standard input, a folder for the program's
// current folder, else the file; converted unless asIs, fitted as `fit`
// says. A plain file named
// that the person may read but not write is served from a copy (DOS opens
// train.tga for reading and writing; the original is never written); a
// train.tga in the folder keeps DOS's refusal. False with the
// reason for a picture that cannot be read or decoded. *warning: a line
// for a person after the run, or empty.
bool MountProgramPicture(const char *picture, bool asIs, PictureFit fit, std::string *warning,
                         std::string *reason);
// The monitor the runs get for the settings, opened once for all of them;
// false with the reason.
bool ChooseRunMonitor(const MachineSettings &settings, std::string *reason);
// The program run on the emulated PC with that monitor, to its status, on a
// PC powered on afresh; the monitor stays open for the next. *lines: what
// the run has to tell a person (a capture not written), a line each.
uint8_t RunProgramOnMachine(const MachineSettings &settings, std::string *lines);
// Whether the person has closed the monitor (the window): no more runs.
bool RunMonitorClosed();
// Whether the break key or an interruption has come since the last run
// ended (while the next picture was made ready): no more runs.
bool BreakOrInterruptionPending();
// True while the monitor holds the terminal standard error is on: lines for
// a person then wait for CloseRunMonitor.
bool RunMonitorHoldsTerminal();
// After the last run: the monitor gives back what it took.
void CloseRunMonitor();
// Lines after the run are for a person: only where one reads standard error.
bool StandardErrorIsTerminal();
// Where nobody reads standard error (vgaview started from a desktop) and it
// fails before the program runs: lines (failure_screen.h) of at most
// FailureScreenColumns shown in the window the run would have had, until
// the person closes it or presses a key. Nothing where no window opens.
const size_t FailureScreenColumns = 38; // mode 13h's 40 in the BIOS's font, less a margin
void ShowFailureScreen(const MachineSettings &settings, const std::vector<std::string> &lines);
