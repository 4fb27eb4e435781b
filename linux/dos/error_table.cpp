/*
 * Turns a host errno into a DOS error code by searching a fixed table. EIO is settled before the
 * search because its code depends on the call, and an errno without an entry becomes
 * DosGeneralFailure.
 */
#include "linux/dos/error_table.h"

#include <errno.h>

#include "pc/dos/dos_error_codes.h"

namespace {
struct HostErrorMapping {
    int hostError;
    uint16_t dosError;
};

// Several host errors share one DOS code, so the errno cannot be told from the result: ENXIO,
// ENODEV and ENOMEDIUM all come out as DosDriveNotReady.
const HostErrorMapping Table[] = {
    {ENOENT, DosFileNotFound},       {ENOTDIR, DosPathNotFound},
    {ENAMETOOLONG, DosPathNotFound}, {ELOOP, DosPathNotFound},
    {EMFILE, DosTooManyOpenFiles},   {ENFILE, DosTooManyOpenFiles},
    {EACCES, DosAccessDenied},       {EPERM, DosAccessDenied},
    {EROFS, DosAccessDenied},        {EISDIR, DosAccessDenied},
    {ETXTBSY, DosAccessDenied},      {EBADF, DosInvalidHandle},
    {ENOMEM, DosInsufficientMemory}, {EINVAL, DosInvalidAccessCode},
    {EBUSY, DosSharingViolation},    {ENXIO, DosDriveNotReady},
    {ENODEV, DosDriveNotReady},      {ENOMEDIUM, DosDriveNotReady},
    {EFAULT, DosGeneralFailure},     {EOVERFLOW, DosGeneralFailure},
};
} // namespace

uint16_t DosErrorFromHost(int hostError, DosCall call) {
    if (hostError == EIO) {
        return call == DosCall::Read ? DosReadFault : DosGeneralFailure;
    }
    for (const HostErrorMapping &mapping : Table) {
        if (mapping.hostError == hostError) {
            return mapping.dosError;
        }
    }
    return DosGeneralFailure;
}
