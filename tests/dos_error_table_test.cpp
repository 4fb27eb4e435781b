// DOS over POSIX's error table: host errors as DOS codes.
#include <errno.h>
#include <string.h>

#include <gtest/gtest.h>

#include "linux/dos/error_table.h"

namespace {
// The code depends on the call as well as the error: EIO is 161 from a read but 162 from an open
// or a close. EDOM, which is no usual file error, is expected to give 162 too.
TEST(DosErrorTable, HostErrorsBecomeDosCodes) {
    const struct {
        int hostError;
        DosCall call;
        uint16_t code;
    } cases[] = {
        {ENOENT, DosCall::Open, 2},       {ENOTDIR, DosCall::Open, 3},
        {ENAMETOOLONG, DosCall::Open, 3}, {ELOOP, DosCall::Open, 3},
        {EMFILE, DosCall::Open, 4},       {ENFILE, DosCall::Open, 4},
        {EACCES, DosCall::Open, 5},       {EPERM, DosCall::Open, 5},
        {EROFS, DosCall::Open, 5},        {EISDIR, DosCall::Open, 5},
        {ETXTBSY, DosCall::Open, 5},      {ENXIO, DosCall::Open, 152},
        {ENODEV, DosCall::Open, 152},     {ENOMEDIUM, DosCall::Read, 152},
        {EIO, DosCall::Read, 161},        {EIO, DosCall::Open, 162},
        {EIO, DosCall::Close, 162},       {EBADF, DosCall::Close, 6},
        {EDOM, DosCall::Read, 162},
    };
    for (const auto &c : cases) {
        // EXPECT lets the remaining rows run after a mismatch, and the host's error text tells
        // which row failed.
        EXPECT_EQ(DosErrorFromHost(c.hostError, c.call), c.code) << strerror(c.hostError);
    }
}

} // namespace
