/*
 * Walks the first IFD entry by entry, checking each step against the block's length, and gives 1
 * wherever the walk cannot go on.
 */
#include "picture/exif_orientation.h"

#include <cstring>

namespace {
const uint8_t Upright = 1;
const uint16_t OrientationTag = 0x0112;
const uint16_t ShortType = 3;
const size_t ExifPrefix = 6; // "Exif\0\0"
const size_t EntryBytes = 12;
} // namespace

uint8_t ExifOrientation(const uint8_t *app1, size_t length) {
    // The 8 is the TIFF header's length, so `size` is at least 8 and `size - 2` below cannot wrap.
    if (length < ExifPrefix + 8 || std::memcmp(app1, "Exif\0\0", ExifPrefix) != 0) {
        return Upright;
    }
    const uint8_t *tiff = app1 + ExifPrefix;
    const size_t size = length - ExifPrefix;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) {
        return Upright;
    }
    const auto word = [&](size_t at) -> uint32_t {
        return little ? tiff[at] | uint32_t(tiff[at + 1]) << 8
                      : uint32_t(tiff[at]) << 8 | tiff[at + 1];
    };
    const auto longWord = [&](size_t at) -> uint32_t {
        return little ? word(at) | word(at + 2) << 16 : word(at) << 16 | word(at + 2);
    };
    const size_t ifd = longWord(4);
    if (word(2) != 42 || ifd > size - 2) {
        return Upright;
    }
    const size_t entries = word(ifd);
    // Only entries that fit whole are read: with ifd 8 and size 30, entry 0 ends at 22 and is
    // read, entry 1 would end at 34.
    for (size_t i = 0; i < entries && ifd + 2 + (i + 1) * EntryBytes <= size; i++) {
        const size_t entry = ifd + 2 + i * EntryBytes;
        if (word(entry) == OrientationTag && word(entry + 2) == ShortType) {
            // A SHORT fills the first two of the value field's four bytes in either byte order.
            const uint32_t value = word(entry + 8);
            return value >= 1 && value <= 8 ? static_cast<uint8_t>(value) : Upright;
        }
    }
    return Upright;
}
