/*
 * Gives the program DOS file handles backed by host descriptors, kept in one table that open
 * fills, read looks up and close clears. Each of these calls services the machine first, asks the
 * test hook for a fault once its handle is settled, and returns through Report, which tells the
 * hook the outcome. An open or read interrupted by a signal is made again after another service.
 */
#include "linux/dos_file_services.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "linux/dos_drive.h"
#include "pc/host_calls.h"
#include "viewer/viewer_machine.h"

DosFileHooks DosFileTestHooks;

namespace {
const uint16_t FirstFileHandle = 5; // 0 to 4 are the standard devices
const uint16_t HandleCount = 20;
const uint16_t InvalidHandle = 6;
const uint16_t TooManyOpenFiles = 4;

// The + 1 lets the zero-initialised table start with every handle free and still hold descriptor
// 0, stored as 1.
int HostFiles[HandleCount]; // host descriptor + 1; 0 is a free handle

// Gives -1 for a handle out of range and, since 0 - 1 is -1, for a free one in range; a slot
// holding 8 gives descriptor 7.
int HostDescriptor(uint16_t handle) {
    return handle >= FirstFileHandle && handle < HandleCount ? HostFiles[handle] - 1 : -1;
}

DosFault InjectedFault(DosCall call, uint16_t count) {
    return DosFileTestHooks.before != nullptr ? DosFileTestHooks.before(call, count)
                                              : DosFault{0, -1};
}

// Our own write end would keep a FIFO open for ever: read it read-only instead.
int ReadableDescriptor(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISFIFO(status.st_mode)) {
        return descriptor;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    // Opened before the first descriptor is closed: the /proc path needs it, and its write end
    // lets a read-only open of the FIFO return without waiting for a writer.
    const int reader = open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (reader < 0) {
        return descriptor;
    }
    close(descriptor);
    return reader;
}

// Callers turn errno into a DOS code before coming here, since lseek() may change it. Asking for
// the current offset moves nothing; on a pipe it fails and the event carries -1.
uint16_t Report(DosCall call, uint16_t count, uint16_t delivered, uint16_t error, int descriptor) {
    if (DosFileTestHooks.after != nullptr) {
        const long long offset = descriptor >= 0 ? lseek(descriptor, 0, SEEK_CUR) : -1;
        DosFileTestHooks.after({call, count, delivered, error, offset});
    }
    return error;
}
} // namespace

uint16_t DosOpenFile(const char *name, uint16_t *handle) {
    ServiceMachine();
    uint16_t free = FirstFileHandle;
    // Takes the lowest free handle: with 5 and 6 in use, 7. Reaching 20 means that none is free.
    while (free < HandleCount && HostFiles[free] != 0) {
        free++;
    }
    if (free == HandleCount) {
        return Report(DosCall::Open, 0, 0, TooManyOpenFiles, -1);
    }
    int descriptor = -1;
    int hostError = InjectedFault(DosCall::Open, 0).hostError;
    if (hostError == 0) {
        // An open interrupted by a signal is made again once the signal is serviced.
        while ((descriptor = OpenDosName(name, O_RDWR | O_CLOEXEC | O_NOCTTY)) < 0 &&
               errno == EINTR) {
            ServiceMachine();
        }
        hostError = descriptor < 0 ? errno : 0;
    }
    if (hostError != 0) {
        return Report(DosCall::Open, 0, 0, DosErrorFromHost(hostError, DosCall::Open), -1);
    }
    descriptor = ReadableDescriptor(descriptor);
    HostFiles[free] = descriptor + 1;
    *handle = free;
    return Report(DosCall::Open, 0, 0, 0, descriptor);
}

uint16_t DosReadFile(uint16_t handle, uint8_t *buffer, uint16_t count, uint16_t *bytesRead) {
    ServiceMachine();
    *bytesRead = 0;
    const int descriptor = HostDescriptor(handle);
    if (descriptor < 0) {
        return Report(DosCall::Read, count, 0, InvalidHandle, -1);
    }
    const DosFault fault = InjectedFault(DosCall::Read, count);
    if (fault.hostError != 0) {
        return Report(DosCall::Read, count, 0, DosErrorFromHost(fault.hostError, DosCall::Read),
                      descriptor);
    }
    // With count 512, a limit of 100 makes wanted 100, while -1 or 600 leaves 512; the event still
    // reports 512 as asked for.
    const uint16_t wanted = fault.deliverAtMost >= 0 && fault.deliverAtMost < count
                                ? static_cast<uint16_t>(fault.deliverAtMost)
                                : count;
    uint16_t delivered = 0;
    while (delivered < wanted) {
        // Asks only for the rest: after 300 of 512 bytes, 212 more go in at buffer + 300, so
        // delivered cannot pass wanted.
        const ssize_t got = read(descriptor, buffer + delivered, wanted - delivered);
        if (got > 0) {
            delivered = static_cast<uint16_t>(delivered + got);
        } else if (got == 0) {
            break; // the end of the file
        } else if (errno == EINTR) {
            ServiceMachine();
        } else {
            const uint16_t error = DosErrorFromHost(errno, DosCall::Read);
            *bytesRead = delivered;
            return Report(DosCall::Read, count, delivered, error, descriptor);
        }
    }
    *bytesRead = delivered;
    return Report(DosCall::Read, count, delivered, 0, descriptor);
}

uint16_t DosCloseFile(uint16_t handle) {
    ServiceMachine();
    const int descriptor = HostDescriptor(handle);
    if (descriptor < 0) {
        return Report(DosCall::Close, 0, 0, InvalidHandle, -1);
    }
    const int injected = InjectedFault(DosCall::Close, 0).hostError;
    // Freed before close(), so the handle can be given out again even when an error is returned.
    HostFiles[handle] = 0;
    // On Linux the descriptor is released whatever close() returns, so an
    // interrupted close has still closed the file.
    int hostError = injected;
    if (close(descriptor) != 0 && errno != EINTR) {
        hostError = errno;
    }
    return Report(DosCall::Close, 0, 0,
                  hostError == 0 ? 0 : DosErrorFromHost(hostError, DosCall::Close), -1);
}

void DosCloseAllFiles() {
    for (int &file : HostFiles) {
        if (file != 0) {
            close(file - 1);
            file = 0;
        }
    }
}
