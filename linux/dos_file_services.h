// DOS file services, INT 21h, over POSIX files:
//   AH=3Dh  open an existing file, access mode 2 (read and write): O_RDWR,
//           never created; handles 5 to 19 of the process's 20. A FIFO is
//           then read through a read-only descriptor, so that its writer's
//           end shows as the end of the file.
//   AH=3Fh  read CX bytes: repeated until CX is met or the file ends, so a
//           pipe or a slow device is not taken for the end of the file
//   AH=3Eh  close
// Host errors become DOS codes through dos_error_table.h. DOS closes the
// files a program leaves open when it ends. Implements DosOpenFile,
// DosReadFile and DosCloseFile of viewer/viewer_machine.h.
#pragma once

#include <stdint.h>

#include "linux/dos_error_table.h"

void DosCloseAllFiles();

// For tests: watch every call, and make chosen ones fail. Inert unless set.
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
