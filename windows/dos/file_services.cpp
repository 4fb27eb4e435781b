/*
 * Opens, reads and closes the program's files, each handle backed by a Windows file or by bytes in
 * memory. Three tables share the handle as their index: FileHandles says whether it is open and at
 * what position, HostFiles and Served where its bytes come from. Opening fills all three and
 * closing clears them, so they have to change together. The calls return 0 or a DOS error code,
 * and each services the machine first.
 */
#include "windows/dos/file_services.h"

#include <string.h>
#include <windows.h>

#include <string>

#include "pc/dos/dos_error_codes.h"
#include "pc/dos/file_handle_table.h"
#include "pc/host_calls.h"
#include "viewer/viewer_machine.h"
#include "windows/dos/drive.h"
#include "windows/dos/error_table.h"

namespace {
// Each open handle's Windows file, or null where its bytes are served
// from memory (Served, read at the handle's position).
HANDLE HostFiles[FileHandleCount];
const std::string *Served[FileHandleCount];

DosFileHandle *OpenHandle(uint16_t handle) {
    return OpenFileHandle(handle);
}

// With 10 bytes left and 512 asked for it delivers 10, and the next call 0, which is how the
// program sees the end of the file. The result never exceeds count, so it fits 16 bits.
uint16_t ReadServed(DosFileHandle *file, const std::string &bytes, uint8_t *buffer,
                    uint16_t count) {
    const size_t left = file->position < bytes.size() ? bytes.size() - file->position : 0;
    const uint16_t delivered = static_cast<uint16_t>(left < count ? left : count);
    memcpy(buffer, bytes.data() + file->position, delivered);
    file->position += delivered;
    return delivered;
}

// 0, or the DOS code of the read's failure; *delivered what came before it.
uint16_t ReadHostFile(HANDLE host, uint8_t *buffer, uint16_t count, uint16_t *delivered) {
    // One ReadFile may bring less than was asked, as from a pipe, so it goes on until count is
    // met. After a failure *delivered still counts the bytes that came before it.
    while (*delivered < count) {
        DWORD got = 0;
        if (!ReadFile(host, buffer + *delivered, count - *delivered, &got, nullptr)) {
            const DWORD error = GetLastError();
            // A pipe whose writer has gone has ended, as a file ends.
            return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF
                       ? 0
                       : DosErrorFromWindows(error, DosCall::Read);
        }
        if (got == 0) {
            return 0; // the end of the file
        }
        *delivered = static_cast<uint16_t>(*delivered + got);
        // A slow source can take many reads to fill count; the machine gets its turn after each
        // piece.
        ServiceMachine();
    }
    return 0;
}
} // namespace

uint16_t DosOpenFile(const char *name, uint16_t *handle) {
    ServiceMachine();
    const uint16_t free = FreeFileHandle();
    if (free == FileHandleCount) {
        return DosTooManyOpenFiles;
    }
    // Called even when the bytes turn out to be served from memory, because it also records the
    // name for LastDosOpenPlace.
    const std::string path = OpenedPathOfDosName(name);
    const std::string *served = ServedBytesOfDosName(name);
    // Null can stand for "served from memory", as CreateFileA reports failure with
    // INVALID_HANDLE_VALUE instead.
    HANDLE host = nullptr;
    if (served == nullptr) {
        // Write access is asked for though nothing here writes, so a file the user may only read
        // fails with access denied.
        host = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (host == INVALID_HANDLE_VALUE) {
            return DosErrorFromWindows(GetLastError(), DosCall::Open);
        }
    }
    // Reached only once the open has succeeded, so a failed open leaves the handle free and
    // *handle untouched.
    HostFiles[free] = host;
    Served[free] = served;
    FileHandles[free] = {true, free, 0};
    *handle = free;
    return 0;
}

uint16_t DosReadFile(uint16_t handle, uint8_t *buffer, uint16_t count, uint16_t *bytesRead) {
    ServiceMachine();
    *bytesRead = 0;
    DosFileHandle *file = OpenHandle(handle);
    if (file == nullptr) {
        return DosInvalidHandle;
    }
    if (Served[handle] != nullptr) {
        *bytesRead = ReadServed(file, *Served[handle], buffer, count);
        return 0;
    }
    return ReadHostFile(HostFiles[handle], buffer, count, bytesRead);
}

uint16_t DosCloseFile(uint16_t handle) {
    ServiceMachine();
    if (OpenHandle(handle) == nullptr) {
        return DosInvalidHandle;
    }
    const HANDLE host = HostFiles[handle];
    // The handle is given up before CloseHandle is tried: a close that fails reports its error,
    // yet the handle can be used again.
    FileHandles[handle] = {false, -1, 0};
    HostFiles[handle] = nullptr;
    Served[handle] = nullptr;
    if (host != nullptr && !CloseHandle(host)) {
        return DosErrorFromWindows(GetLastError(), DosCall::Close);
    }
    return 0;
}

// Close failures are ignored here. The loop needs the open flags, so the handle table is freed
// only after it.
void DosCloseAllFiles() {
    for (uint16_t handle = 0; handle < FileHandleCount; handle++) {
        if (FileHandles[handle].open && HostFiles[handle] != nullptr) {
            CloseHandle(HostFiles[handle]);
        }
        HostFiles[handle] = nullptr;
        Served[handle] = nullptr;
    }
    FreeAllFileHandles();
}
