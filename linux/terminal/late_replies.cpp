#include "linux/terminal/late_replies.h"

#include "linux/posix/monotonic_clock.h"
#include "linux/terminal/terminal_asking.h"

namespace {
// How long after the asking the terminal's bytes are read for its replies
// first.
const long long LateReplyNanoseconds = 5'000'000'000;

int LateFences; // DA1 replies still to come after the asking gave up
long long LateRepliesUntil;
} // namespace

void AwaitLateReplies(bool throughTmux, const TerminalReplies &replies) {
    LateFences = FencesWanted(throughTmux) - replies.fences;
    LateRepliesUntil = MonotonicNanoseconds() + LateReplyNanoseconds;
}

bool TakeLateReplies(bool final, std::string *pending, TerminalReplies *replies) {
    if (LateFences <= 0 || MonotonicNanoseconds() >= LateRepliesUntil) {
        return false;
    }
    std::string keys;
    const int fences = replies->fences;
    TakeTerminalReplies(pending, final, replies, &keys);
    pending->insert(0, keys);
    LateFences -= replies->fences - fences;
    return LateFences <= 0;
}
