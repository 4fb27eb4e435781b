#include "linux/posix/anonymous_file.h"

#include <errno.h>
#include <sys/mman.h>
#include <unistd.h>

#include "linux/posix/write_whole.h"

int AnonymousFileOf(const char *name, const void *bytes, size_t count) {
    const int descriptor = memfd_create(name, MFD_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    if (!WriteWhole(descriptor, bytes, count)) {
        const int error = errno;
        close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}
