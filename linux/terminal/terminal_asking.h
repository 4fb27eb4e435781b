// The terminal asked, once, at start, what it can show: one burst of
// questions closed by DA1, which every terminal answers, in order, so that
// its reply is the fence after which nothing more is coming. Under tmux the
// questions go through to the terminal outside (its passthrough, when on),
// and tmux answers the plain DA1 itself.
#pragma once

#include <string>

#include "linux/terminal/terminal_replies.h"

// The burst as written.
std::string TerminalQuestions(bool throughTmux);
// The DA1 replies that close it: tmux's own, then the outer terminal's.
inline int FencesWanted(bool throughTmux) {
    return throughTmux ? 2 : 1;
}
// Writes the burst to `output` and reads `input` (raw mode) until the fence,
// through tmux the outer terminal's too, or `waitMilliseconds` have gone by
// with the fence not yet read; then drains briefly, so that no reply comes
// after. Bytes that are not replies (keys) go to `keys`.
TerminalReplies AskTerminal(int output, int input, bool throughTmux, int waitMilliseconds,
                            std::string *keys);
