// The one use of ncurses' libtinfo: how many colours terminfo gives a terminal.
#pragma once

// terminfo's "colors" for TERM's value, -1 when the terminal has none, 256
// when terminfo does not know it.
int TerminfoColours(const char *term);
