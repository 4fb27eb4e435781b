// For tests and the fuzzer: every DOS file call watched, and chosen ones
// made to fail. Inert unless set.
#pragma once

#include <stdint.h>

#include "linux/dos/error_table.h"

struct DosFileEvent {
    DosCall call;
    uint16_t count;       // bytes asked for (reads)
    uint16_t delivered;   // bytes read
    uint16_t error;       // DOS code, 0 for success
    long long hostOffset; // the host file's offset after the call, -1 if none
};
struct DosFault {
    int hostError;     // the call fails with this errno, unmade; 0 for none
    int deliverAtMost; // a read then delivers at most this many bytes; -1 for no limit
};
struct DosFileHooks {
    DosFault (*before)(DosCall call, uint16_t count);
    void (*after)(const DosFileEvent &event);
};
extern DosFileHooks DosFileTestHooks;
