#include "linux/dos/file_services.h"
#include "linux/dos/file_service_hooks.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "linux/dos/drive.h"
#include "linux/posix/descriptor_path.h"
#include "linux/posix/signals.h"
#include "pc/dos/dos_error_codes.h"
#include "pc/dos/file_handle_table.h"
#include "pc/host_calls.h"
#include "viewer/viewer_machine.h"

DosFileHooks DosFileTestHooks;

namespace {
int HostDescriptor(uint16_t handle) {
    const DosFileHandle *file = OpenFileHandle(handle);
    return file != nullptr ? file->hostFile : -1;
}

DosFault InjectedFault(DosCall call, uint16_t count) {
    return DosFileTestHooks.before != nullptr ? DosFileTestHooks.before(call, count)
                                              : DosFault{0, -1};
}

// A read that would block (a FIFO or a device whose writer pauses) waits
// here instead, the machine serviced between polls: the monitor goes on
// showing what is drawn and taking its events (a close, Ctrl-C), and an
// interruption ends the run from here. A plain file is readable at once.
void WaitUntilReadable(int descriptor, int pollMilliseconds) {
    for (;;) {
        pollfd waits[2] = {{descriptor, POLLIN, 0}, {HostSignalWakeDescriptor(), POLLIN, 0}};
        const int ready = poll(waits, waits[1].fd >= 0 ? 2 : 1, pollMilliseconds);
        if ((ready > 0 && waits[0].revents != 0) || (ready < 0 && errno != EINTR)) {
            return; // the read reports what is wrong, if anything
        }
        if (ready > 0 && waits[1].revents != 0) {
            DrainHostSignalWake();
        }
        ServiceMachine();
    }
}

// A reader of a FIFO that no writer has opened yet waits for one, as any
// reader does, the machine serviced meanwhile so that Ctrl-C still ends the
// run. Linux reports POLLHUP on this reader only once a writer has come and
// gone, never before the first.
void WaitForFifoWriter(int reader) {
    struct stat status;
    if (fstat(reader, &status) != 0 || !S_ISFIFO(status.st_mode)) {
        return;
    }
    WaitUntilReadable(reader, 20); // the monitor keeps its pace meanwhile
    fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
}

int ReopenForReading(int descriptor) {
    return open(DescriptorPath(descriptor).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// Our own write end would keep a FIFO open for ever: read it read-only
// instead, not blocking until WaitForFifoWriter. The reader is opened once
// our write end has gone (through a second reader that keeps the FIFO and
// what was written), so that Linux holds back POLLHUP until a writer comes.
int ReadableDescriptor(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISFIFO(status.st_mode)) {
        return descriptor;
    }
    const int keeper = ReopenForReading(descriptor);
    if (keeper < 0) {
        return descriptor;
    }
    close(descriptor);
    const int reader = ReopenForReading(keeper);
    if (reader < 0) {
        return keeper;
    }
    close(keeper);
    return reader;
}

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
    const uint16_t free = FreeFileHandle();
    if (free == FileHandleCount) {
        return Report(DosCall::Open, 0, 0, DosTooManyOpenFiles, -1);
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
    FileHandles[free] = {true, descriptor, 0}; // closed at the end also if the wait ends the run
    WaitForFifoWriter(descriptor);
    *handle = free;
    return Report(DosCall::Open, 0, 0, 0, descriptor);
}

uint16_t DosReadFile(uint16_t handle, uint8_t *buffer, uint16_t count, uint16_t *bytesRead) {
    ServiceMachine();
    *bytesRead = 0;
    const int descriptor = HostDescriptor(handle);
    if (descriptor < 0) {
        return Report(DosCall::Read, count, 0, DosInvalidHandle, -1);
    }
    const DosFault fault = InjectedFault(DosCall::Read, count);
    if (fault.hostError != 0) {
        return Report(DosCall::Read, count, 0, DosErrorFromHost(fault.hostError, DosCall::Read),
                      descriptor);
    }
    const uint16_t wanted = fault.deliverAtMost >= 0 && fault.deliverAtMost < count
                                ? static_cast<uint16_t>(fault.deliverAtMost)
                                : count;
    uint16_t delivered = 0;
    while (delivered < wanted) {
        WaitUntilReadable(descriptor, 10); // within a frame of the monitor's pace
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
        return Report(DosCall::Close, 0, 0, DosInvalidHandle, -1);
    }
    const int injected = InjectedFault(DosCall::Close, 0).hostError;
    FileHandles[handle] = {false, -1, 0};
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
    for (const DosFileHandle &file : FileHandles) {
        if (file.open) {
            close(file.hostFile);
        }
    }
    FreeAllFileHandles();
}
