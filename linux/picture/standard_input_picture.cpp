#include "linux/picture/standard_input_picture.h"

#include <errno.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "linux/posix/descriptor_path.h"
#include "linux/posix/write_whole.h"

std::string ReadStandardInputPicture(std::string *error) {
    // Kept open for the whole run; reopened by its /proc name, each open has
    // its own offset, as a file's has.
    const int file = memfd_create("vgaview-standard-input", MFD_CLOEXEC);
    if (file < 0) {
        *error = std::string("-: standard input cannot be held: ") + strerror(errno);
        return "";
    }
    char bytes[65536];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
        if (got == 0) {
            return DescriptorPath(file);
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 || !WriteWhole(file, bytes, static_cast<size_t>(got))) {
            *error = std::string("-: standard input: ") + strerror(errno);
            close(file);
            return "";
        }
    }
}
