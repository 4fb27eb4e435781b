// What tmux in front of the terminal says of itself: whether it passes a
// program's sequences through to the terminal outside (allow-passthrough,
// off by default since tmux 3.3), and whether that terminal has 24-bit
// colour (RGB among its client's features: found by tmux, or from Tc or RGB
// in its terminal-overrides). Asked with `tmux display-message -p`, which
// finds the server by TMUX, as any tmux command run in a pane does; no
// question to the terminal needed, so no wait for one that never answers.
#pragma once

#include <string>

struct TmuxSettings {
    bool known = false; // tmux answered
    bool passthrough = false;
    bool directColour = false;
};

// What display-message writes for it.
extern const char TmuxSettingsFormat[];
// From display-message's line for TmuxSettingsFormat. An empty
// allow-passthrough (a tmux before 3.3, which had none) passes all through.
TmuxSettings ReadTmuxSettings(const std::string &line);
// Runs tmux, for the pane in TMUX_PANE where set, and reads its answer
// within `waitMilliseconds`; known is false when none came.
TmuxSettings AskTmux(int waitMilliseconds);
