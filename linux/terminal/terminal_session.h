// The terminal taken for the view and given back as it was found: the
// alternate screen, the cursor hidden, the keyboard raw with the system's
// Ctrl-C left as it is, the break key Ctrl-\ (SIGQUIT) and Ctrl-Z the
// system's suspension: SIGTSTP gives the terminal back and stops, SIGCONT
// takes it again and asks for all of it to be drawn. Every signal that ends
// the process gives it back first.
//
// While the view is up the program's standard output is kept aside, so that
// what it writes (a failure report) lands on the person's own screen after
// the view has gone, below the picture left there.
#pragma once

#include <stddef.h>

#include <string>

// Takes the terminal's keyboard (raw) and its signals; false with the cause.
bool OpenTerminalSession(std::string *error);
// Takes its screen: the alternate screen, the cursor hidden. After the
// asking, since tmux drops what passes through while it redraws a screen.
void ShowTerminalView();
int TerminalDescriptor(); // the terminal, whatever standard output is meanwhile
int KeyboardDescriptor();
// Readable after a resize or a continue.
int ResizeWakeDescriptor();
// Whether the terminal's size changed, or the screen may hold anything,
// since the last TakeRedrawAll, which empties the wake descriptor too.
bool RedrawAllWanted();
bool TakeRedrawAll();
bool TerminalTaken();
void WriteToTerminal(const char *data, size_t length);
void WriteToTerminal(const std::string &bytes);
// What giving the terminal back writes first, after ending any sequence cut
// short: a picture's removal where leaving the alternate screen does not
// take it (behind tmux). At most 255 bytes; set before anything is drawn.
void SetGiveBackSequence(const std::string &bytes);
// Gives the terminal back (async-signal-safe); nothing when not taken.
void GiveTerminalBack();
// Writes what the program wrote to standard output meanwhile, and ends the keeping.
void ReplayKeptOutput();
