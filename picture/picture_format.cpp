/*
 * Compares the first bytes with each signature in turn and gives Other when none matches or too
 * few bytes are there.
 */
#include "picture/picture_format.h"

#include <cstring>

namespace {
const uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const uint8_t JpegSignature[] = {0xff, 0xd8, 0xff};
const char *const GifSignatures[] = {"GIF87a", "GIF89a"};

bool Starts(const uint8_t *start, size_t length, const void *signature, size_t bytes,
            size_t at = 0) {
    // The length is tested first, so memcmp stays inside a short file's bytes.
    return length >= at + bytes && std::memcmp(start + at, signature, bytes) == 0;
}
} // namespace

PictureFormat PictureFormatOf(const uint8_t *start, size_t length) {
    if (Starts(start, length, PngSignature, sizeof PngSignature)) {
        return PictureFormat::Png;
    }
    if (Starts(start, length, JpegSignature, sizeof JpegSignature)) {
        return PictureFormat::Jpeg;
    }
    for (const char *gif : GifSignatures) {
        if (Starts(start, length, gif, 6)) {
            return PictureFormat::Gif;
        }
    }
    // RIFF opens other kinds of file too, such as WAV, so the name at byte 8 has to match as well.
    if (Starts(start, length, "RIFF", 4) && Starts(start, length, "WEBP", 4, 8)) {
        return PictureFormat::Webp;
    }
    return PictureFormat::Other;
}
