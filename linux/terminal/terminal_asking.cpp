#include "linux/terminal/terminal_asking.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "linux/posix/monotonic_clock.h"
#include "linux/posix/write_whole.h"
#include "linux/terminal/tmux_passthrough.h"

namespace {
// After the fence nothing more should come (replies keep their order): a
// short look for any terminal that answers late, since a reply read after
// the terminal is given back lands on the person's prompt.
const int DrainMilliseconds = 5;
const long long NanosecondsPerMillisecond = 1000000;

// The kitty graphics query (a 1 x 1 image, queried, not kept); XTSMGRAPHICS:
// the number of colour registers and the largest sixel, read, never set, so
// the terminal is left as it was; a cell's size in pixels; XTGETTCAP "colors" and "RGB"; OSC 4 for
// colour 255, which only a 256-colour terminal has; a direct-colour SGR read back with DECRQSS,
// then reset.
const char Questions[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
                         "\x1b[?1;1;0S\x1b[?2;1;0S"
                         "\x1b[16t"
                         "\x1bP+q636f6c6f7273;524742\x1b\\"
                         "\x1b]4;255;?\x1b\\"
                         "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m";
const char Fence[] = "\x1b[c";

// Reads what comes within `milliseconds`; false at the deadline or end.
bool ReadSome(int input, int milliseconds, std::string *pending) {
    pollfd ready = {input, POLLIN, 0};
    const int got = poll(&ready, 1, milliseconds < 0 ? 0 : milliseconds);
    if (got <= 0 || (ready.revents & POLLIN) == 0) {
        return got < 0 && errno == EINTR;
    }
    char bytes[1024];
    const ssize_t count = read(input, bytes, sizeof bytes);
    if (count <= 0) {
        return count < 0 && (errno == EINTR || errno == EAGAIN);
    }
    pending->append(bytes, static_cast<size_t>(count));
    return true;
}
} // namespace

std::string TerminalQuestions(bool throughTmux) {
    const std::string questions = std::string(Questions) + Fence;
    if (!throughTmux) {
        return questions;
    }
    std::string wrapped;
    AppendThroughTmux(questions, &wrapped);
    return wrapped + Fence;
}

TerminalReplies AskTerminal(int output, int input, bool throughTmux, int waitMilliseconds,
                            std::string *keys) {
    TerminalReplies replies;
    std::string pending;
    const std::string questions = TerminalQuestions(throughTmux);
    WriteWhole(output, questions.data(), questions.size());
    const int fencesWanted = FencesWanted(throughTmux);
    const long long deadline =
        MonotonicNanoseconds() / NanosecondsPerMillisecond + waitMilliseconds;
    while (replies.fences < fencesWanted) {
        const long long now = MonotonicNanoseconds() / NanosecondsPerMillisecond;
        if (!ReadSome(input, static_cast<int>(deadline - now), &pending)) {
            break;
        }
        TakeTerminalReplies(&pending, false, &replies, keys);
    }
    // Late comers: read and dropped as replies, never left for the shell.
    while (ReadSome(input, DrainMilliseconds, &pending)) {
        TakeTerminalReplies(&pending, false, &replies, keys);
    }
    TakeTerminalReplies(&pending, true, &replies, keys);
    return replies;
}
