/*
 * Opens the file with full sharing, so that one held open elsewhere can often still be read, and
 * reads its start in a single call.
 */
#include "windows/win32/plain_file.h"

#include <windows.h>

bool ReadPlainFile(const std::string &path, size_t most, std::string *bytes) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size = {};
    // The type is checked before the size, as pipes and devices have none to ask for; the limit
    // keeps the count within a DWORD.
    bool read = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
                size.QuadPart < 0x7fffffff;
    if (read) {
        const size_t whole = static_cast<size_t>(size.QuadPart);
        bytes->resize(whole < most ? whole : most);
        DWORD got = 0;
        // An empty file, or a most of 0, counts as read; fewer bytes than expected do not.
        read = bytes->empty() ||
               (ReadFile(file, &(*bytes)[0], static_cast<DWORD>(bytes->size()), &got, nullptr) &&
                got == bytes->size());
    }
    CloseHandle(file);
    return read;
}
