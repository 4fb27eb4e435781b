/*
 * Wraps one sequence, appending it after whatever `out` already holds, byte by byte.
 */
#include "linux/terminal/tmux_passthrough.h"

void AppendThroughTmux(const std::string &sequence, std::string *out) {
    *out += "\x1bPtmux;";
    for (const char c : sequence) {
        *out += c;
        if (c == '\x1b') {
            *out += c;
        }
    }
    *out += "\x1b\\";
}
