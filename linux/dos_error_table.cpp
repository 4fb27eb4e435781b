#include "linux/dos_error_table.h"

#include <errno.h>

namespace {
struct HostErrorMapping {
    int hostError;
    uint16_t dosError;
};

// DOS codes: 1 invalid function, 2 file not found, 3 path not found, 4 too many
// open files, 5 access denied, 6 invalid handle, 8 insufficient memory,
// 12 invalid access code, 32 sharing violation, 150 + n critical error n.
const HostErrorMapping Table[] = {
    {ENOENT, 2},  {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {ELOOP, 3},    {EMFILE, 4},
    {ENFILE, 4},  {EACCES, 5},   {EPERM, 5},        {EROFS, 5},    {EISDIR, 5},
    {ETXTBSY, 5}, {EBADF, 6},    {ENOMEM, 8},       {EINVAL, 12},  {EBUSY, 32},
    {ENXIO, 152}, {ENODEV, 152}, {ENOMEDIUM, 152},  {EFAULT, 162}, {EOVERFLOW, 162},
};
const uint16_t ReadFault = 161;
const uint16_t GeneralFailure = 162;
} // namespace

uint16_t DosErrorFromHost(int hostError, DosCall call) {
    if (hostError == EIO) {
        return call == DosCall::Read ? ReadFault : GeneralFailure;
    }
    for (const HostErrorMapping &mapping : Table) {
        if (mapping.hostError == hostError) {
            return mapping.dosError;
        }
    }
    return GeneralFailure;
}
