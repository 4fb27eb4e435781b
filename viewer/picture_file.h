// train.tga as the viewer reads it: an 18-byte header never looked at, then
// 200 rows of 960 bytes (blue, green, red per pixel), bottom row first.
#pragma once

#include <stdint.h>

const uint16_t HeaderSize = 18;
const uint16_t RowSize = 960;

// The one buffer for the header and every row.
extern uint8_t RowBuffer[RowSize];
extern uint16_t ImageFile;
// The outcome of the last file operation: 0, a DOS error code, or 100 when a
// read ended early.
extern uint16_t FileError;

void OpenPictureFile();
// Reads exactly count bytes into RowBuffer in one request.
void ReadPictureBytes(uint16_t count);
void ClosePictureFile();
