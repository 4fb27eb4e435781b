/*
 * Judges whether a header is a TGA's, and turns the accepted kinds into rows of RGBA for the
 * picture converter. TgaLayoutOf looks at the 18 header bytes alone. DecodeTgaPicture reads the
 * file from its first byte through header, ID field and colour map, then ReadPixels hands over one
 * row at a time. The reader, colour map and row live in the single static Tga, so one decode has
 * to end before the next starts. Decoded means the converter has every row;
 * FinishPictureConversion is left to the caller.
 */
#include "picture/tga_decoding.h"

namespace {
const uint8_t ColourMapped = 1, TrueColour = 2, Grey = 3, RunLength = 8;
const uint8_t TopRowFirst = 0x20, RightColumnFirst = 0x10, AlphaBits = 0x0f;
const uint32_t LargestEntries = 65536; // a 16-bit index's reach
const uint32_t Channels = 4;           // red, green, blue, alpha

uint32_t Word(const uint8_t *bytes) {
    return bytes[0] | uint32_t(bytes[1]) << 8;
}

// Bit depths of each kind's pixels, and of a colour map's entries.
bool KnownPixelDepth(uint8_t kind, uint8_t depth) {
    if (kind == TrueColour) {
        return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    }
    return depth == 8 || depth == 16; // indices, or grey (16: grey and alpha)
}

bool KnownEntryDepth(uint8_t depth) {
    return depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// The unread bytes run from bytes[at] up to, not including, bytes[filled]. Once `ended` is set the
// source is not asked again.
struct Reader {
    TgaRead read;
    void *source;
    uint8_t bytes[65536];
    uint32_t at, filled;
    bool ended;
};

struct Decoder {
    Reader in;
    uint8_t map[LargestEntries][Channels];
    uint8_t row[LargestPictureSide * Channels];
};

Decoder Tga;

// `count` bytes of the file, in order; false where it ends first.
bool Take(Reader &in, uint8_t *to, uint32_t count) {
    while (count > 0) {
        if (in.at == in.filled) {
            in.at = 0;
            in.filled = in.ended ? 0 : in.read(in.source, in.bytes, sizeof in.bytes);
            // A read that does not fill the buffer is taken as the end of the file, so a TgaRead
            // has to fill it whenever that many bytes are left.
            in.ended = in.filled < sizeof in.bytes;
            if (in.filled == 0) {
                return false;
            }
        }
        const uint32_t piece = in.filled - in.at < count ? in.filled - in.at : count;
        for (uint32_t i = 0; i < piece; i++) {
            to[i] = in.bytes[in.at + i];
        }
        in.at += piece, to += piece, count -= piece;
    }
    return true;
}

bool Skip(Reader &in, uint32_t count) {
    uint8_t scrap[256];
    while (count > 0) {
        const uint32_t piece = count < sizeof scrap ? count : sizeof scrap;
        if (!Take(in, scrap, piece)) {
            return false;
        }
        count -= piece;
    }
    return true;
}

// One stored colour, `depth` bits, as red, green, blue, alpha. 15 and 16
// bits are 5-5-5, each widened by repeating its top bits; the 16th bit
// and a 32-bit pixel's fourth byte are alpha only where the header's alpha
// bits say there is alpha.
void Colour(const uint8_t *value, uint8_t depth, bool alpha, uint8_t *rgba) {
    if (depth == 15 || depth == 16) {
        const uint32_t bits = Word(value);
        // 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132, so full intensity reaches 255 and
        // 0 stays 0.
        const auto wide = [](uint32_t five) { return static_cast<uint8_t>(five << 3 | five >> 2); };
        rgba[0] = wide(bits >> 10 & 31), rgba[1] = wide(bits >> 5 & 31), rgba[2] = wide(bits & 31);
        // One bit of alpha is all or nothing: where it counts, a clear bit gives 0, which the
        // converter turns to black.
        rgba[3] = depth == 16 && alpha && (bits & 0x8000) == 0 ? 0 : 255;
        return;
    }
    rgba[0] = value[2], rgba[1] = value[1], rgba[2] = value[0];
    rgba[3] = depth == 32 && alpha ? value[3] : 255;
}

struct Layout {
    uint8_t kind, depth;
    bool runLength, alpha;
    uint32_t mapFirst, mapLength;
};

// One pixel as stored, `bytes` of it, as RGBA; false for an index off the map.
bool Pixel(const Layout &layout, const uint8_t *value, uint8_t *rgba) {
    if (layout.kind == ColourMapped) {
        const uint32_t index = layout.depth == 8 ? value[0] : Word(value);
        // The lower bound is tested first so that the subtraction cannot wrap. With mapFirst 16
        // and mapLength 240, indices 16 to 255 pass and use map[0] to map[239].
        if (index < layout.mapFirst || index - layout.mapFirst >= layout.mapLength) {
            return false;
        }
        for (uint32_t c = 0; c < Channels; c++) {
            rgba[c] = Tga.map[index - layout.mapFirst][c];
        }
    } else if (layout.kind == Grey) {
        rgba[0] = rgba[1] = rgba[2] = value[0];
        rgba[3] = layout.depth == 16 ? value[1] : 255;
    } else {
        Colour(value, layout.depth, layout.alpha, rgba);
    }
    return true;
}

// Every pixel, row by row, each row handed to the converter where it stands.
TgaDecoding ReadPixels(const Layout &layout, uint32_t width, uint32_t height, bool topFirst,
                       bool rightFirst) {
    // Rounded up to whole bytes: 15 bits take 2.
    const uint32_t bytes = (layout.depth + 7u) / 8u;
    uint8_t value[4] = {0, 0, 0, 0};
    uint32_t left = 0; // pixels left in the run-length packet
    // Packet state is kept outside the row loop, so a packet may run on from one row into the
    // next.
    bool repeated = false;
    uint8_t rgba[Channels] = {0, 0, 0, 0};
    const uint64_t pixels = uint64_t(width) * height;
    uint64_t done = 0;
    for (uint32_t stored = 0; stored < height; stored++) {
        for (uint32_t x = 0; x < width; x++, done++) {
            if (layout.runLength && left == 0) {
                uint8_t packet = 0;
                if (!Take(Tga.in, &packet, 1)) {
                    return TgaDecoding::CutShort;
                }
                // The low seven bits hold the count less one: 0x83 is one stored pixel shown four
                // times, 0x03 four stored pixels in a row.
                left = (packet & 0x7fu) + 1u;
                repeated = (packet & 0x80) != 0;
                // `done` does not yet count the current pixel, so a packet may end exactly on the
                // picture's last one.
                if (left > pixels - done) {
                    return TgaDecoding::RunPastPicture;
                }
                if (repeated && !Take(Tga.in, value, bytes)) {
                    return TgaDecoding::CutShort;
                }
                if (repeated && !Pixel(layout, value, rgba)) {
                    return TgaDecoding::IndexPastMap;
                }
            }
            // A repeated packet's pixel was read and decoded above, and rgba holds it until the
            // run ends.
            if (!layout.runLength || !repeated) {
                if (!Take(Tga.in, value, bytes)) {
                    return TgaDecoding::CutShort;
                }
                if (!Pixel(layout, value, rgba)) {
                    return TgaDecoding::IndexPastMap;
                }
            }
            left -= layout.runLength ? 1 : 0;
            // The row is filled as shown, left to right, whichever way it is stored, so the
            // converter gets columns from 0 in steps of 1.
            uint8_t *to = &Tga.row[(rightFirst ? width - 1 - x : x) * Channels];
            for (uint32_t c = 0; c < Channels; c++) {
                to[c] = rgba[c];
            }
        }
        // Stored bottom first, row 0 of a 200-row picture goes in as row 199; the converter takes
        // rows in any order.
        AddPictureRow(topFirst ? stored : height - 1 - stored, Tga.row, Channels, 0, 1, width);
    }
    return TgaDecoding::Decoded;
}
} // namespace

// The format opens with no signature, so the header counts as a TGA's only if its fields agree
// with one another. Types 1, 2, 3 and their run-length forms 9, 10, 11 pass; a true-colour or grey
// file may still carry a map.
TgaLayout TgaLayoutOf(const uint8_t (&header)[TgaHeaderBytes]) {
    const uint8_t idLength = header[0], mapType = header[1], type = header[2];
    const uint8_t kind = type & 7, depth = header[16], descriptor = header[17];
    const bool knownType = (kind == ColourMapped || kind == TrueColour || kind == Grey) &&
                           (type & ~(RunLength | 7)) == 0;
    if (!knownType || mapType > 1 || (kind == ColourMapped && mapType != 1) ||
        (mapType == 1 && !KnownEntryDepth(header[7])) || !KnownPixelDepth(kind, depth) ||
        (descriptor & 0xc0) != 0) {
        return TgaLayout::NotTga;
    }
    // Only the layout FinishPictureConversion writes counts as the program's own: uncompressed
    // 24-bit at the mode's size, bottom row first, with no ID or map.
    const bool own = type == TrueColour && idLength == 0 && mapType == 0 && depth == 24 &&
                     Word(header + 12) == DisplayWidth && Word(header + 14) == DisplayHeight &&
                     (descriptor & (TopRowFirst | RightColumnFirst)) == 0;
    return own ? TgaLayout::ProgramsOwn : TgaLayout::Other;
}

// Expects a header that TgaLayoutOf accepts: kind and depths are not checked again, and the pixel
// and map entry buffers hold four bytes. `read` has to start at the file's first byte, as the
// header is read here too.
TgaDecoding DecodeTgaPicture(TgaRead read, void *source, PictureFit fit) {
    Tga.in.read = read, Tga.in.source = source;
    Tga.in.at = Tga.in.filled = 0, Tga.in.ended = false;
    uint8_t header[TgaHeaderBytes];
    if (!Take(Tga.in, header, TgaHeaderBytes)) {
        return TgaDecoding::CutShort;
    }
    const uint8_t type = header[2], entryDepth = header[7], descriptor = header[17];
    const uint32_t width = Word(header + 12), height = Word(header + 14);
    // Without a map its length counts as 0, so the map loop below reads nothing.
    const Layout layout = {
        static_cast<uint8_t>(type & 7), header[16],       (type & RunLength) != 0,
        (descriptor & AlphaBits) != 0,  Word(header + 3), header[1] == 1 ? Word(header + 5) : 0};
    if (width == 0 || height == 0) {
        return TgaDecoding::Empty;
    }
    if (PictureTooLarge(width, height)) {
        return TgaDecoding::TooLarge;
    }
    // First index 1 with 65535 entries just fits; first index 2 with as many does not.
    if (layout.mapFirst + layout.mapLength > LargestEntries) {
        return TgaDecoding::MapPastIndices;
    }
    if (!Skip(Tga.in, header[0])) {
        return TgaDecoding::CutShort;
    }
    const uint32_t entryBytes = (entryDepth + 7u) / 8u;
    for (uint32_t i = 0; i < layout.mapLength; i++) {
        uint8_t entry[4];
        if (!Take(Tga.in, entry, entryBytes)) {
            return TgaDecoding::MapPastFileEnd;
        }
        // Stored from map[0] whatever mapFirst is; Pixel subtracts mapFirst to match.
        Colour(entry, entryDepth, layout.alpha, Tga.map[i]);
    }
    // The size checks above cover all that this call refuses, so its result is not needed.
    // Orientation is 1 because ReadPixels already puts rows and columns where they are shown.
    StartPictureConversion(width, height, 1, fit);
    return ReadPixels(layout, width, height, (descriptor & TopRowFirst) != 0,
                      (descriptor & RightColumnFirst) != 0);
}

// TooLarge gets no words here, just as Decoded does, so a caller has to word the size limit
// itself.
const char *TgaProblemWords(TgaDecoding problem) {
    switch (problem) {
    case TgaDecoding::Empty:
        return "the TGA's header gives it no pixels (a width or height of 0)";
    case TgaDecoding::MapPastIndices:
        return "the TGA cannot be decoded (its colour map reaches past the last 16-bit index)";
    case TgaDecoding::MapPastFileEnd:
        return "the TGA cannot be decoded (its colour map runs past the end of the file)";
    case TgaDecoding::IndexPastMap:
        return "the TGA cannot be decoded (a pixel's colour index is past its colour map)";
    case TgaDecoding::RunPastPicture:
        return "the TGA cannot be decoded (a run-length packet reaches past the picture's end)";
    case TgaDecoding::CutShort:
        return "the TGA ends before its picture does";
    case TgaDecoding::TooLarge:
    case TgaDecoding::Decoded:
        break;
    }
    return "";
}
