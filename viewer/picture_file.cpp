/*
 * Reads the picture through one shared handle and buffer. Each call overwrites FileError, so the
 * caller must test it before making the next.
 */
#include "viewer/picture_file.h"

#include "viewer/viewer_machine.h"

uint8_t RowBuffer[RowSize];
uint16_t ImageFile;
uint16_t FileError;

namespace {
const uint16_t FileEndedEarly = 100;
} // namespace

void OpenPictureFile() {
    FileError = DosOpenFile("train.tga", &ImageFile);
}

void ReadPictureBytes(uint16_t count) {
    uint16_t delivered = 0;
    FileError = DosReadFile(ImageFile, RowBuffer, count, &delivered);
    // DOS reports a short read as success, so the count is compared here.
    if (FileError == 0 && delivered != count) {
        FileError = FileEndedEarly;
    }
}

void ClosePictureFile() {
    FileError = DosCloseFile(ImageFile);
}
