#include "linux/posix/anonymous_file.h"

#include <errno.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

int AnonymousFileOf(const char *name, const void *bytes, size_t count) {
    const int descriptor = memfd_create(name, MFD_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    const char *at = static_cast<const char *>(bytes);
    while (count > 0) {
        const ssize_t written = write(descriptor, at, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            close(descriptor);
            errno = error;
            return -1;
        }
        at += written;
        count -= static_cast<size_t>(written);
    }
    return descriptor;
}
