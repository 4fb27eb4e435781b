// The orientation a JPEG's EXIF block (APP1, "Exif\0\0" then a TIFF
// header) gives its picture: tag 0112h of the first IFD, 1 to 8 as EXIF
// numbers them, 1 when there is none or it cannot be read.
#pragma once

#include <cstddef>
#include <stdint.h>

uint8_t ExifOrientation(const uint8_t *app1, std::size_t length);
