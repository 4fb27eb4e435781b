// Where DOS's console output goes: the host's standard output, unless a view
// that holds the terminal keeps it back meanwhile, to write it once the
// terminal is the person's again.
#pragma once

// descriptor: where the next writes go; STDOUT_FILENO to give them back.
// Async-signal-safe: a view gives the terminal back from its signal handlers.
void SendConsoleOutputTo(int descriptor);
