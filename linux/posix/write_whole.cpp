#include "linux/posix/write_whole.h"

#include <errno.h>
#include <unistd.h>

#include "linux/posix/signals.h"

namespace {
// A flag, not a pointer to write(): taking write's address would have the
// dynamic linker look it up at every start, headless runs too.
bool WriteWholeBy(bool withoutPipeSignal, int file, const void *data, size_t length,
                  void (*interrupted)()) {
    const char *at = static_cast<const char *>(data);
    while (length > 0) {
        const ssize_t written =
            withoutPipeSignal ? WriteWithoutPipeSignal(file, at, length) : write(file, at, length);
        if (written > 0) {
            at += written;
            length -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            if (interrupted != nullptr) {
                interrupted();
            }
        } else {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
    }
    return true;
}
} // namespace

bool WriteWhole(int file, const void *data, size_t length, void (*interrupted)()) {
    return WriteWholeBy(false, file, data, length, interrupted);
}

bool WriteWholeWithoutPipeSignal(int file, const void *data, size_t length, void (*interrupted)()) {
    return WriteWholeBy(true, file, data, length, interrupted);
}
