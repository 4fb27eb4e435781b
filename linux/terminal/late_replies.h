// A slow terminal's late answers. The asking waits a short while for the
// terminal's replies (terminal_asking.h); one slower than that (ssh far
// away) still answers, after the view is up. For a while after the asking,
// what the terminal sends is read for its replies first: they are read as
// the asking reads them, never taken as keys, until the fences still owed
// are in.
#pragma once

#include <string>

#include "linux/terminal/terminal_replies.h"

// Starts the watch, once the asking has read `replies`: for the fences it
// did not get, through tmux or not.
void AwaitLateReplies(bool throughTmux, const TerminalReplies &replies);
// Takes the replies at the front of `pending` (what the keyboard sent) into
// `replies`, the keys among them left at its front in order; a sequence not
// yet complete is left too, unless `final`. Nothing once the fences are in
// or the watch is over. True when the last fence has just come in: then all
// the terminal says is in.
bool TakeLateReplies(bool final, std::string *pending, TerminalReplies *replies);
