/*
 * Fills a memfd from memory or from a file's beginning and hands the open descriptor to the
 * caller, who must close it. On failure the descriptors opened here are closed and errno still
 * tells the first cause.
 */
#include "linux/posix/anonymous_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "linux/posix/write_whole.h"

int AnonymousFileOf(const char *name, const void *bytes, size_t count) {
    const int descriptor = memfd_create(name, MFD_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    if (!WriteWhole(descriptor, bytes, count)) {
        // close may change errno, so it is kept across the call.
        const int error = errno;
        close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

int AnonymousCopyOf(const char *path, size_t most) {
    const int source = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (source < 0) {
        return -1;
    }
    const int copy = memfd_create("train.tga", MFD_CLOEXEC);
    char bytes[65536];
    size_t copied = 0;
    bool failed = copy < 0;
    while (!failed && copied < most) {
        // The last read is cut to what remains: with most at 100000, 65536 bytes and then at most
        // 34464.
        const ssize_t got =
            read(source, bytes, most - copied < sizeof bytes ? most - copied : sizeof bytes);
        if (got == 0) {
            break;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        failed = got < 0 || !WriteWhole(copy, bytes, static_cast<size_t>(got));
        copied += got > 0 ? static_cast<size_t>(got) : 0;
    }
    // Saved before either close; it also covers a failed memfd_create, which skips the loop.
    const int error = errno;
    close(source);
    if (failed) {
        if (copy >= 0) {
            close(copy);
        }
        errno = error;
        return -1;
    }
    return copy;
}
