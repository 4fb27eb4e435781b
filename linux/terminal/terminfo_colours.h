// ncurses' libtinfo, loaded only when the terminal view asks terminfo about
// the terminal: linked, even dynamically, it cost every run its start-up,
// the headless ones too.
#pragma once

#include <string>

// terminfo's "colors" for the terminal named by term: -1 when it has none,
// 256 when terminfo does not know it. False, with the cause, when libtinfo
// cannot be loaded.
bool TerminfoColours(const char *term, int *colours, std::string *error);
