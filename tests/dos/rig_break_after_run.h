// The break key after the viewer's end, as the next program meets it.
#pragma once

#include <stdint.h>

struct BreakAfterRun {
    uint8_t freedMemoryFilled; // 1: the viewer's memory was taken and filled
    uint8_t leftVectorSafe;    // 1: the break key with INT 1Bh as the viewer left it ran none of it
    uint8_t ownHandlerRan;     // 1: a handler hooked on INT 1Bh afterwards got the break key
};

// Leaves INT 1Bh as it found it, the keyboard buffer empty and the break bit clear.
BreakAfterRun PressBreakKeyAfterRun();
