/*
 * Makes one test picture from formulas and writes it twice, as a TGA in a given layout and as
 * plain PNG samples. Both writers take a pixel's colour from the same functions of x and y, so the
 * two can differ only in how they are stored. The TGA is put together in file order: header, image
 * id, colour map, then pixels in the layout's own order, run-length coded last if the type asks
 * for it.
 */
#include "tga_fixtures.h"

namespace {
// 5 bits widened as the reader widens them, so 15- and 16-bit colours are exact.
uint8_t Wide(uint32_t five) {
    // Only the low 5 bits count, so any number may be passed. The top three are repeated below
    // them: 17 becomes 136 + 4 = 140, and 31 becomes 255.
    return static_cast<uint8_t>((five & 31) << 3 | (five & 31) >> 2);
}

struct Rgba {
    uint8_t red, green, blue, alpha;
};

// 256 colours, each channel exact in 5 bits, for any layout with a map.
Rgba Entry(uint32_t i) {
    return {Wide(i * 5), Wide(i * 11 + 3), Wide(i * 3 + 7), 255};
}

// Every place its own index, no row or column like another's reversed.
uint8_t Index(uint32_t x, uint32_t y) {
    // The sum wraps at 256: (20, 10) gives 140 + 130 + 0 = 270, stored as 14.
    return static_cast<uint8_t>(x * 7 + y * 13 + (x * y) % 5);
}

uint8_t Alpha(uint32_t x, uint32_t y) {
    return static_cast<uint8_t>(x * 5 + y * 3);
}

bool Grey(const TgaLayoutCase &layout) {
    // The low three bits are the kind of picture and 8 is the run-length flag, so both 3 and 11
    // are grey.
    return (layout.type & 7) == 3;
}

bool WithAlpha(const TgaLayoutCase &layout) {
    // Both conditions matter: the 16-bit grey case has alpha bits in its descriptor too, but its
    // picture counts as opaque.
    return layout.depth == 32 && (layout.descriptor & 0x0f) != 0;
}

// The colour at (x, y) as the reader is to see it.
Rgba Seen(const TgaLayoutCase &layout, uint32_t x, uint32_t y) {
    if (Grey(layout)) {
        // A grey picture shows the index itself as its level, without going through the colours of
        // Entry.
        const uint8_t level = Index(x, y);
        return {level, level, level, 255};
    }
    Rgba colour = Entry(Index(x, y));
    colour.alpha = WithAlpha(layout) ? Alpha(x, y) : 255;
    return colour;
}

// Lowest byte first, as TGA stores its numbers: 1000 in two bytes is E8 03.
void Put(std::vector<uint8_t> *bytes, uint32_t value, uint32_t count) {
    for (uint32_t i = 0; i < count; i++) {
        bytes->push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// A colour in 15, 16, 24 or 32 bits; a 32-bit one without alpha bits in
// the header holds 0 in its fourth byte, which is then no alpha.
void PutColour(std::vector<uint8_t> *bytes, Rgba colour, uint8_t depth, bool alpha) {
    // Five bits a channel with red highest and the top bit left 0, so white is 7FFF. The three
    // bits dropped lose nothing, since Wide can rebuild them from the five that stay.
    if (depth == 15 || depth == 16) {
        Put(bytes,
            uint32_t(colour.red >> 3) << 10 | uint32_t(colour.green >> 3) << 5 | colour.blue >> 3,
            2);
        return;
    }
    bytes->insert(bytes->end(), {colour.blue, colour.green, colour.red});
    if (depth == 32) {
        bytes->push_back(alpha ? colour.alpha : 0);
    }
}

// Stored pixels run-length coded: runs of equal pixels, the rest raw,
// packets of up to 128 running on across rows.
std::vector<uint8_t> RunLength(const std::vector<std::vector<uint8_t>> &pixels) {
    std::vector<uint8_t> bytes;
    for (size_t at = 0; at < pixels.size();) {
        size_t run = 1;
        while (at + run < pixels.size() && run < 128 && pixels[at + run] == pixels[at]) {
            run++;
        }
        if (run > 1) {
            // The top bit marks a run and the rest is its length less one, so 128 equal pixels get
            // the header FF.
            bytes.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            bytes.insert(bytes.end(), pixels[at].begin(), pixels[at].end());
            at += run;
            continue;
        }
        size_t raw = 1;
        // A raw packet stops before a pixel that equals its follower, leaving it to start a run.
        // For A B C C it takes A and B, with header 1, and the next round codes C as a run of 2.
        // The last pixel has no follower and is taken as it is.
        while (at + raw < pixels.size() && raw < 128 &&
               (at + raw + 1 >= pixels.size() || pixels[at + raw] != pixels[at + raw + 1])) {
            raw++;
        }
        bytes.push_back(static_cast<uint8_t>(raw - 1));
        for (size_t i = 0; i < raw; i++) {
            bytes.insert(bytes.end(), pixels[at + i].begin(), pixels[at + i].end());
        }
        at += raw;
    }
    return bytes;
}
} // namespace

std::vector<TgaLayoutCase> TgaLayoutCases() {
    // The columns are name, type, depth, map depth, first map index, descriptor and id length. A
    // first index above 0 comes only with 16-bit indexes, because 256 entries starting higher
    // would not fit in one byte.
    return {
        {"grey-8.tga", 3, 8, 0, 0, 0, 0},
        {"grey-8-rle.tga", 11, 8, 0, 0, 0, 0},
        {"grey-16.tga", 3, 16, 0, 0, 0x28, 0},
        {"mapped-8-map24.tga", 1, 8, 24, 0, 0, 0},
        {"mapped-8-map15.tga", 1, 8, 15, 0, 0x20, 0},
        {"mapped-8-map16-rle.tga", 9, 8, 16, 0, 0, 0},
        {"mapped-16-map32-from1000.tga", 1, 16, 32, 1000, 0, 0},
        {"mapped-16-map24-rle-id.tga", 9, 16, 24, 300, 0x30, 9},
        {"true-15.tga", 2, 15, 0, 0, 0, 0},
        {"true-16-rle.tga", 10, 16, 0, 0, 0x20, 0},
        {"true-24.tga", 2, 24, 0, 0, 0, 0},
        {"true-24-top.tga", 2, 24, 0, 0, 0x20, 0},
        {"true-24-right.tga", 2, 24, 0, 0, 0x10, 0},
        {"true-24-top-right.tga", 2, 24, 0, 0, 0x30, 0},
        {"true-24-rle.tga", 10, 24, 0, 0, 0, 0},
        {"true-24-id-and-map.tga", 2, 24, 24, 0, 0x20, 17}, // the map is skipped
        {"true-32-alpha-top.tga", 2, 32, 0, 0, 0x28, 0},
        {"true-32-rle-no-alpha.tga", 10, 32, 0, 0, 0, 0},
    };
}

std::vector<uint8_t> TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth,
                               uint8_t descriptor, uint16_t mapFirst, uint16_t mapLength,
                               uint8_t mapDepth) {
    // The id length starts as 0; TgaOfLayout overwrites that byte when its layout has an id.
    std::vector<uint8_t> bytes = {0, static_cast<uint8_t>(mapDepth != 0 ? 1 : 0), type};
    Put(&bytes, mapFirst, 2);
    Put(&bytes, mapLength, 2);
    bytes.push_back(mapDepth);
    Put(&bytes, 0, 4); // the origin on a screen, unused
    Put(&bytes, width, 2);
    Put(&bytes, height, 2);
    bytes.insert(bytes.end(), {depth, descriptor});
    return bytes;
}

std::vector<uint8_t> TgaOfLayout(const TgaLayoutCase &layout, uint32_t width, uint32_t height) {
    // A mapped picture needs all 256 entries, as Index can give any byte. A map on another type is
    // only there to be skipped, and 10 entries do for that.
    const uint16_t mapLength = layout.mapDepth == 0 ? 0 : (layout.type & 7) == 1 ? 256 : 10;
    std::vector<uint8_t> bytes =
        TgaHeader(layout.type, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                  layout.depth, layout.descriptor, layout.mapFirst, mapLength, layout.mapDepth);
    bytes[0] = layout.idLength;
    for (uint32_t i = 0; i < layout.idLength; i++) {
        bytes.push_back(static_cast<uint8_t>('a' + i));
    }
    for (uint32_t i = 0; i < mapLength; i++) {
        PutColour(&bytes, Entry(i), layout.mapDepth, false);
    }
    const bool topFirst = (layout.descriptor & 0x20) != 0;
    const bool rightFirst = (layout.descriptor & 0x10) != 0;
    std::vector<std::vector<uint8_t>> pixels;
    for (uint32_t row = 0; row < height; row++) {
        // Turns the place in the file into a place on the picture. Without the top-first bit, the
        // first stored row is y = height - 1; columns are mirrored the same way.
        const uint32_t y = topFirst ? row : height - 1 - row;
        for (uint32_t column = 0; column < width; column++) {
            const uint32_t x = rightFirst ? width - 1 - column : column;
            std::vector<uint8_t> pixel;
            if ((layout.type & 7) == 1) {
                // Stored indexes count from the map's first entry: index 5 with a map from 1000 is
                // written as 1005, ED 03.
                Put(&pixel, Index(x, y) + layout.mapFirst, layout.depth / 8u);
            } else if (Grey(layout)) {
                pixel.push_back(Index(x, y));
                if (layout.depth == 16) {
                    // The second byte of a 16-bit grey is its alpha, full here to agree with the
                    // opaque colour Seen gives.
                    pixel.push_back(255);
                }
            } else {
                PutColour(&pixel, Seen(layout, x, y), layout.depth, WithAlpha(layout));
            }
            pixels.push_back(pixel);
        }
    }
    if ((layout.type & 8) != 0) {
        const std::vector<uint8_t> coded = RunLength(pixels);
        bytes.insert(bytes.end(), coded.begin(), coded.end());
    } else {
        for (const std::vector<uint8_t> &pixel : pixels) {
            bytes.insert(bytes.end(), pixel.begin(), pixel.end());
        }
    }
    return bytes;
}

PngFixture PngOfLayout(const TgaLayoutCase &layout, uint32_t width, uint32_t height) {
    PngFixture png;
    png.width = width;
    png.height = height;
    // Type 6 is RGB with alpha, type 2 RGB alone. A grey picture is written as RGB too, with three
    // equal samples.
    png.colourType = WithAlpha(layout) ? 6 : 2;
    // Always from the top left, whatever the layout's origin, since the PNG shows the picture as
    // it should be seen.
    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            const Rgba colour = Seen(layout, x, y);
            png.samples.insert(png.samples.end(), {colour.red, colour.green, colour.blue});
            if (WithAlpha(layout)) {
                png.samples.push_back(colour.alpha);
            }
        }
    }
    return png;
}
