/*
 * Pixels go through one chain for both a new image and an edit: palette lookup to RGB, zlib,
 * base64, then escape sequences of limited length. The two public functions differ in the control
 * keys they put in front. q=2 in each command keeps the terminal from answering, so no replies mix
 * with the keys typed.
 */
#include "linux/terminal/kitty_encoder.h"

#include <zlib.h>

#include <vector>

#include "screen/dac_levels.h"

const char KittyDeleteImage[] = "\x1b_Ga=d,d=I,i=1,q=2\x1b\\";

namespace {
// A multiple of 4, so a cut never falls inside a base64 group.
const size_t PieceBytes = 4096;
const char Base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::vector<uint8_t> &bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t at = 0;
    for (; at + 2 < bytes.size(); at += 3) {
        const uint32_t group =
            uint32_t{bytes[at]} << 16 | uint32_t{bytes[at + 1]} << 8 | bytes[at + 2];
        text += Base64Digits[group >> 18];
        text += Base64Digits[group >> 12 & 63];
        text += Base64Digits[group >> 6 & 63];
        text += Base64Digits[group & 63];
    }
    // One or two bytes are left over: one gives two digits and "==", two give three digits and
    // "=". A lone byte 255 becomes "/w==".
    if (at < bytes.size()) {
        const bool two = at + 1 < bytes.size();
        const uint32_t group = uint32_t{bytes[at]} << 16 | (two ? uint32_t{bytes[at + 1]} << 8 : 0);
        text += Base64Digits[group >> 18];
        text += Base64Digits[group >> 12 & 63];
        text += two ? Base64Digits[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

// The area's pixels as RGB, zlib-compressed.
std::vector<uint8_t> CompressedRgb(const uint8_t *image, int imageWidth, const ScreenArea &area,
                                   const uint8_t palette[256][3]) {
    // The palette is converted once, so each pixel costs a lookup.
    uint8_t colours[256][3];
    for (int entry = 0; entry < 256; entry++) {
        for (int channel = 0; channel < 3; channel++) {
            colours[entry][channel] = DacLevelTo8Bit(palette[entry][channel]);
        }
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(area.width * area.height * 3));
    uint8_t *to = rgb.data();
    for (int y = 0; y < area.height; y++) {
        // The image's lines are imageWidth bytes apart, whatever the area's width; the output has
        // no gaps between lines.
        const uint8_t *line = image + (area.y + y) * imageWidth + area.x;
        for (int x = 0; x < area.width; x++) {
            const uint8_t *colour = colours[line[x]];
            *to++ = colour[0];
            *to++ = colour[1];
            *to++ = colour[2];
        }
    }
    // The worst case for this input, so the buffer has room even for pixels that do not compress;
    // compress2 then sets size to the bytes used.
    uLongf size = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, rgb.data(), static_cast<uLong>(rgb.size()), 6);
    packed.resize(size);
    return packed;
}

// The control data first, then the payload in pieces; each later piece
// repeats `again` (kitty 0.26 wants an edit's a=f,r=1 on every piece).
void AppendPieces(const std::string &control, const std::string &again, const std::string &payload,
                  std::string *out) {
    // A payload of 10000 characters goes as 4096, 4096 and 1808, marked m=1, m=1 and m=0. The loop
    // runs at least once, so even an empty payload sends the control data and a closing m=0.
    size_t at = 0;
    do {
        const size_t length = payload.size() - at < PieceBytes ? payload.size() - at : PieceBytes;
        const bool last = at + length >= payload.size();
        *out += "\x1b_G";
        *out += at == 0 ? control : again;
        *out += last ? "m=0;" : "m=1;";
        out->append(payload, at, length);
        *out += "\x1b\\";
        at += length;
    } while (at < payload.size());
}
} // namespace

void EncodeKittyImage(const uint8_t *image, int imageWidth, const ScreenArea &area, int id,
                      const uint8_t palette[256][3], std::string *out) {
    // s and v are the size of the pixels sent, which the terminal needs to cut the raw RGB into
    // lines. The fixed placement p=1 makes a repeat with the same id replace the picture instead
    // of adding another.
    const std::string control = "a=T,q=2,f=24,o=z,i=" + std::to_string(id) +
                                ",p=1,C=1,s=" + std::to_string(area.width) +
                                ",v=" + std::to_string(area.height) + ",";
    AppendPieces(control, "q=2,", Base64(CompressedRgb(image, imageWidth, area, palette)), out);
}

void EncodeKittyEdit(const uint8_t *image, int imageWidth, const ScreenArea &area,
                     const uint8_t palette[256][3], std::string *out) {
    // x and y are where the area goes in the stored image, the same place it is read from here.
    // X=1 overwrites the pixels there instead of blending them.
    const std::string control = "a=f,r=1,i=1,q=2,f=24,o=z,X=1,x=" + std::to_string(area.x) +
                                ",y=" + std::to_string(area.y) +
                                ",s=" + std::to_string(area.width) +
                                ",v=" + std::to_string(area.height) + ",";
    AppendPieces(control, "a=f,r=1,q=2,", Base64(CompressedRgb(image, imageWidth, area, palette)),
                 out);
}
