// DOS over Win32 files' error table: Windows' errors as the DOS codes the
// program sees.
#include <windows.h>

#include <gtest/gtest.h>

#include "windows/dos/error_table.h"

namespace {
TEST(WindowsErrorTable, WindowsErrorsBecomeDosCodes) {
    const struct {
        DWORD windowsError;
        DosCall call;
        uint16_t code;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, DosCall::Open, 2},
        {ERROR_PATH_NOT_FOUND, DosCall::Open, 3},
        {ERROR_INVALID_NAME, DosCall::Open, 3},
        {ERROR_FILENAME_EXCED_RANGE, DosCall::Open, 3},
        {ERROR_TOO_MANY_OPEN_FILES, DosCall::Open, 4},
        {ERROR_ACCESS_DENIED, DosCall::Open, 5},
        {ERROR_SHARING_VIOLATION, DosCall::Open, 5},
        {ERROR_LOCK_VIOLATION, DosCall::Read, 5},
        {ERROR_INVALID_HANDLE, DosCall::Close, 6},
        {ERROR_NOT_ENOUGH_MEMORY, DosCall::Read, 8},
        // Windows' 19 to 31 are the critical errors 0 to 12, in order.
        {ERROR_WRITE_PROTECT, DosCall::Open, 150},
        {ERROR_NOT_READY, DosCall::Open, 152},
        {ERROR_CRC, DosCall::Read, 154},
        {ERROR_SECTOR_NOT_FOUND, DosCall::Read, 158},
        {ERROR_READ_FAULT, DosCall::Read, 161},
        {ERROR_GEN_FAILURE, DosCall::Close, 162},
        {ERROR_NO_MEDIA_IN_DRIVE, DosCall::Open, 152},
        {ERROR_IO_DEVICE, DosCall::Read, 161},
        {ERROR_IO_DEVICE, DosCall::Close, 162},
        {ERROR_DISK_FULL, DosCall::Read, 162}, // anything else: a general failure
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DosErrorFromWindows(c.windowsError, c.call), c.code)
            << "Windows error " << c.windowsError;
    }
}
} // namespace
