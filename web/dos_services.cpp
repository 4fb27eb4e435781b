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
#include "pc/host_calls.h"
#include "viewer/viewer_machine.h"
#include "web/page_imports.h"

namespace {
const uint16_t FirstFileHandle = 5; // 0 to 4 are the standard devices
const uint16_t HandleCount = 20;
const uint16_t FileNotFound = 2;
const uint16_t TooManyOpenFiles = 4;
const uint16_t InvalidHandle = 6;
const uint16_t ReadFault = 161; // critical error 11, as the Linux host reports EIO

struct OpenFile {
    bool open;
    uint32_t position;
};

OpenFile Files[HandleCount];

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

bool ValidHandle(uint16_t handle) {
    return handle >= FirstFileHandle && handle < HandleCount && Files[handle].open;
}
} // namespace

void DosCloseAllFiles() {
    for (OpenFile &file : Files) {
        file = {false, 0};
    }
}

uint16_t DosOpenFile(const char *name, uint16_t *handle) {
    ServiceMachine();
    uint16_t free = FirstFileHandle;
    while (free < HandleCount && Files[free].open) {
        free++;
    }
    if (free == HandleCount) {
        return TooManyOpenFiles;
    }
    if (!IsPictureName(name) || PagePictureLength() < 0) {
        return FileNotFound;
    }
    Files[free] = {true, 0};
    *handle = free;
    return 0;
}

uint16_t DosReadFile(uint16_t handle, uint8_t *buffer, uint16_t count, uint16_t *bytesRead) {
    ServiceMachine();
    *bytesRead = 0;
    if (!ValidHandle(handle)) {
        return InvalidHandle;
    }
    const uint32_t length = static_cast<uint32_t>(PagePictureLength());
    const uint32_t position = Files[handle].position;
    const uint32_t left = position < length ? length - position : 0;
    const uint16_t delivered = left < count ? static_cast<uint16_t>(left) : count;
    if (delivered > 0 && !PageReadPicture(position, buffer, delivered)) {
        return ReadFault;
    }
    Files[handle].position = position + delivered;
    *bytesRead = delivered;
    return 0;
}

uint16_t DosCloseFile(uint16_t handle) {
    ServiceMachine();
    if (!ValidHandle(handle)) {
        return InvalidHandle;
    }
    Files[handle] = {false, 0};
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
