// tmux's passthrough: a sequence for the terminal outside tmux, wrapped as
// ESC P tmux; ... ESC \ with each ESC in it doubled. tmux passes it on only
// where its allow-passthrough option is on, and drops it otherwise.
#pragma once

#include <string>

void AppendThroughTmux(const std::string &sequence, std::string *out);
