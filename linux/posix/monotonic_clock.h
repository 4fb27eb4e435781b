// The monotonic clock, for paces and deadlines that a change of the
// system's time must not move.
#pragma once

#include <time.h>

inline long long MonotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}
