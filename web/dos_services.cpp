// DOS for the page: the file services over the one file the page holds,
// train.tga, standard output and the end of the program.
//   INT 21h 3Dh  open, access mode 2: handles from 5; a name other than
//                train.tga, or no picture, is error 2 (file not found)
//   INT 21h 3Fh  read: up to count bytes from the handle's position; a short
//                read is no error; a read the page cannot make is 161
//   INT 21h 3Eh  close
//   INT 21h 40h  write to standard output: the console, drawn on the PC's
//                screen (pc/dos/console_device.h), and the page's output line
//   INT 21h 4Ch  end with a status
#include "web/dos_services.h"

#include "pc/dos/console_device.h"
#include "pc/dos/dos_error_codes.h"
#include "pc/dos/file_handle_table.h"
#include "pc/host_calls.h"
#include "viewer/viewer_machine.h"
#include "web/page_imports.h"

namespace {
bool IsPictureName(const char *name) {
    const char picture[] = "TRAIN.TGA";
    for (uint16_t i = 0; i < sizeof picture; i++) {
        const char upper =
            name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
        if (upper != picture[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

void DosCloseAllFiles() {
    FreeAllFileHandles();
}

uint16_t DosOpenFile(const char *name, uint16_t *handle) {
    ServiceMachine();
    const uint16_t free = FreeFileHandle();
    if (free == FileHandleCount) {
        return DosTooManyOpenFiles;
    }
    if (!IsPictureName(name) || PagePictureLength() < 0) {
        return DosFileNotFound;
    }
    FileHandles[free] = {true, -1, 0};
    *handle = free;
    return 0;
}

uint16_t DosReadFile(uint16_t handle, uint8_t *buffer, uint16_t count, uint16_t *bytesRead) {
    ServiceMachine();
    *bytesRead = 0;
    DosFileHandle *file = OpenFileHandle(handle);
    if (file == nullptr) {
        return DosInvalidHandle;
    }
    const uint32_t length = static_cast<uint32_t>(PagePictureLength());
    const uint32_t position = file->position;
    const uint32_t left = position < length ? length - position : 0;
    const uint16_t delivered = left < count ? static_cast<uint16_t>(left) : count;
    if (delivered > 0 && !PageReadPicture(position, buffer, delivered)) {
        return DosReadFault; // critical error 11, as the Linux host reports EIO
    }
    file->position = position + delivered;
    *bytesRead = delivered;
    return 0;
}

uint16_t DosCloseFile(uint16_t handle) {
    ServiceMachine();
    if (OpenFileHandle(handle) == nullptr) {
        return DosInvalidHandle;
    }
    FileHandles[handle] = {false, -1, 0};
    return 0;
}

void DosWriteStandardOutput(const char *text, uint16_t length) {
    ServiceMachine();
    ConsoleWrite(text, length);
    PageWriteOutput(text, length);
}

void DosExit(uint8_t status) {
    DosCloseAllFiles();
    PageExit(status);
}
