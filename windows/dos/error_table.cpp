/*
 * Maps a Windows error to a DOS code in three steps: the device error that depends on the call,
 * then the run of critical errors by arithmetic, then a table searched from the top. What none of
 * them knows becomes a general failure.
 */
#include "windows/dos/error_table.h"

#include <windows.h>

#include "pc/dos/dos_error_codes.h"

namespace {
struct WindowsErrorMapping {
    unsigned long windowsError;
    uint16_t dosError;
};

// Many Windows errors share one DOS code. ERROR_WRONG_DISK is 34, past the run that ends at 31, so
// its row spells out its critical error, 15, which makes 165.
const WindowsErrorMapping Table[] = {
    {ERROR_FILE_NOT_FOUND, DosFileNotFound},
    {ERROR_PATH_NOT_FOUND, DosPathNotFound},
    {ERROR_INVALID_NAME, DosPathNotFound},
    {ERROR_BAD_PATHNAME, DosPathNotFound},
    {ERROR_FILENAME_EXCED_RANGE, DosPathNotFound},
    {ERROR_DIRECTORY, DosPathNotFound},
    {ERROR_BAD_NETPATH, DosPathNotFound},
    {ERROR_INVALID_DRIVE, DosPathNotFound},
    {ERROR_TOO_MANY_OPEN_FILES, DosTooManyOpenFiles},
    {ERROR_ACCESS_DENIED, DosAccessDenied},
    {ERROR_SHARING_VIOLATION, DosAccessDenied},
    {ERROR_LOCK_VIOLATION, DosAccessDenied},
    {ERROR_PRIVILEGE_NOT_HELD, DosAccessDenied},
    {ERROR_INVALID_HANDLE, DosInvalidHandle},
    {ERROR_NOT_ENOUGH_MEMORY, DosInsufficientMemory},
    {ERROR_OUTOFMEMORY, DosInsufficientMemory},
    {ERROR_INVALID_ACCESS, DosInvalidAccessCode},
    {ERROR_INVALID_PARAMETER, DosInvalidAccessCode},
    {ERROR_WRONG_DISK, CriticalErrorBase + 15},
    {ERROR_DEV_NOT_EXIST, DosDriveNotReady},
    {ERROR_NO_MEDIA_IN_DRIVE, DosDriveNotReady},
    {ERROR_NOT_READY, DosDriveNotReady},
};

// ERROR_WRITE_PROTECT to ERROR_GEN_FAILURE: critical errors 0 to 12.
const unsigned long FirstCriticalError = ERROR_WRITE_PROTECT;
const unsigned long LastCriticalError = ERROR_GEN_FAILURE;
} // namespace

uint16_t DosErrorFromWindows(unsigned long windowsError, DosCall call) {
    // This error lies outside the run of critical errors, and only here does the call matter: a
    // read fault when reading, a general failure when opening or closing.
    if (windowsError == ERROR_IO_DEVICE) {
        return call == DosCall::Read ? DosReadFault : DosGeneralFailure;
    }
    if (windowsError >= FirstCriticalError && windowsError <= LastCriticalError) {
        // ERROR_CRC, 23, is critical error 23 - 19 = 4, so the program sees 154.
        return static_cast<uint16_t>(CriticalErrorBase + (windowsError - FirstCriticalError));
    }
    for (const WindowsErrorMapping &mapping : Table) {
        if (mapping.windowsError == windowsError) {
            return mapping.dosError;
        }
    }
    // Even 0 ends here, which keeps 0 free to mean success in the file calls.
    return DosGeneralFailure;
}
