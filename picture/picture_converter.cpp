#include "picture/picture_converter.h"

namespace {
const uint32_t Channels = 3;

// One axis of the picture as shown (after turning): `source` pixels scaled
// to `scaled`, of which `output` are kept from `crop` on. Source pixel s
// spans [s * scaled, (s + 1) * scaled) and scaled pixel k spans
// [k * source, (k + 1) * source): their overlap is the weight.
struct Axis {
    uint64_t source;
    uint64_t scaled;
    uint64_t crop;
    uint64_t output;
};

struct Conversion {
    Axis across;         // the axis a stored row runs across (its index is the row)
    Axis along;          // the axis a stored row runs along
    bool transposed;     // stored rows are shown as columns
    bool reverseRows;    // stored row 0 is shown at the far end of `across`
    bool reverseColumns; // stored column 0 is shown at the far end of `along`
    uint64_t line[DisplayWidth > DisplayHeight ? DisplayWidth : DisplayHeight][Channels];
    uint64_t sums[DisplayHeight][DisplayWidth][Channels]; // shown row, column
};

Conversion Picture;

// How many of the scaled pixels, keeping the shape, cover `length` when the
// other side is scaled from `otherSource` to `otherScaled`: rounded, as
// ImageMagick sizes a resize.
uint64_t ScaledLength(uint64_t length, uint64_t otherSource, uint64_t otherScaled) {
    return (2 * length * otherScaled + otherSource) / (2 * otherSource);
}

// Whether width x height, scaled by numerator / denominator, reaches the
// display's size each way.
bool ScaledCoversDisplay(uint64_t width, uint64_t height, uint64_t numerator,
                         uint64_t denominator) {
    return width * numerator >= DisplayWidth * denominator &&
           height * numerator >= DisplayHeight * denominator;
}

// EXIF's orientation, any value but 1 to 8 taken as 1 (upright).
uint8_t KnownOrientation(uint8_t orientation) {
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// Orientations 5 to 8 show stored rows as columns.
bool Transposed(uint8_t orientation) {
    return KnownOrientation(orientation) >= 5;
}

// The first kept output pixel that source pixel s may cover (past the
// last when it covers none), and how much of output pixel o it covers.
uint64_t FirstCovered(const Axis &axis, uint64_t s) {
    const uint64_t k = s * axis.scaled / axis.source;
    return k > axis.crop ? k - axis.crop : 0;
}

uint64_t Weight(const Axis &axis, uint64_t s, uint64_t o) {
    const uint64_t start = s * axis.scaled, end = start + axis.scaled;
    const uint64_t k = o + axis.crop;
    const uint64_t from = k * axis.source > start ? k * axis.source : start;
    const uint64_t to = (k + 1) * axis.source < end ? (k + 1) * axis.source : end;
    return to > from ? to - from : 0;
}

} // namespace

bool PictureTooLarge(uint32_t width, uint32_t height) {
    return width > LargestPictureSide || uint64_t(width) * height > LargestPicturePixels ||
           height > LargestPictureSide;
}

uint32_t SmallestCoveringScale(uint32_t width, uint32_t height, uint8_t orientation,
                               uint32_t denominator) {
    const bool transposed = Transposed(orientation);
    const uint64_t shownWidth = transposed ? height : width;
    const uint64_t shownHeight = transposed ? width : height;
    uint32_t numerator = 1;
    while (numerator < denominator &&
           !ScaledCoversDisplay(shownWidth, shownHeight, numerator, denominator)) {
        numerator++;
    }
    return numerator;
}

bool StartPictureConversion(uint32_t width, uint32_t height, uint8_t orientation) {
    if (width == 0 || PictureTooLarge(width, height) || height == 0) {
        return false;
    }
    orientation = KnownOrientation(orientation);
    Picture.transposed = Transposed(orientation);
    const uint64_t shownWidth = Picture.transposed ? height : width;
    const uint64_t shownHeight = Picture.transposed ? width : height;
    Axis x = {shownWidth, DisplayWidth, 0, DisplayWidth};
    Axis y = {shownHeight, DisplayHeight, 0, DisplayHeight};
    // To the display's height when that covers the display, else to its width.
    if (ScaledCoversDisplay(shownWidth, shownHeight, DisplayHeight, shownHeight)) {
        x.scaled = ScaledLength(shownWidth, shownHeight, DisplayHeight);
    } else {
        y.scaled = ScaledLength(shownHeight, shownWidth, DisplayWidth);
    }
    x.crop = (x.scaled - x.output) / 2;
    y.crop = (y.scaled - y.output) / 2;
    Picture.across = Picture.transposed ? x : y;
    Picture.along = Picture.transposed ? y : x;
    // EXIF: 2 mirrored, 3 turned half round, 4 flipped, 5 transposed, 6 turned
    // right, 7 transverse, 8 turned left.
    Picture.reverseRows = (0xd8 >> orientation) & 1;        // 3, 4, 6, 7
    Picture.reverseColumns = (0x18c >> orientation) & 1;    // 2, 3, 7, 8
    __builtin_memset(Picture.sums, 0, sizeof Picture.sums); // no C library on every host
    return true;
}

void AddPictureRow(uint32_t row, const uint8_t *pixels, uint32_t channels, uint32_t first,
                   uint32_t step, uint32_t count) {
    Conversion &p = Picture;
    if (row >= p.across.source) {
        return;
    }
    const uint64_t across = p.reverseRows ? p.across.source - 1 - row : row;
    const uint64_t firstCovered = FirstCovered(p.across, across);
    if (firstCovered >= p.across.output || Weight(p.across, across, firstCovered) == 0) {
        return; // cut away
    }
    __builtin_memset(p.line, 0, sizeof p.line);
    // Along the row first, into one line of sums...
    for (uint32_t i = 0; i < count; i++) {
        const uint64_t column = uint64_t(first) + uint64_t(i) * step;
        if (column >= p.along.source) {
            break;
        }
        const uint8_t *pixel = pixels + uint64_t(i) * channels;
        uint32_t value[Channels] = {pixel[0], pixel[1], pixel[2]};
        if (channels == 4) {
            for (uint32_t &v : value) {
                v = (2 * v * pixel[3] + 255) / 510; // over black, rounded
            }
        }
        const uint64_t along = p.reverseColumns ? p.along.source - 1 - column : column;
        for (uint64_t at = FirstCovered(p.along, along), weight;
             at < p.along.output && (weight = Weight(p.along, along, at)) != 0; at++) {
            for (uint32_t c = 0; c < Channels; c++) {
                p.line[at][c] += weight * value[c];
            }
        }
    }
    // ...then that line into the rows (or columns) the row covers.
    for (uint64_t at = firstCovered, weight;
         at < p.across.output && (weight = Weight(p.across, across, at)) != 0; at++) {
        for (uint64_t k = 0; k < p.along.output; k++) {
            uint64_t *sum = p.transposed ? p.sums[k][at] : p.sums[at][k];
            for (uint32_t c = 0; c < Channels; c++) {
                sum[c] += weight * p.line[k][c];
            }
        }
    }
}

void FinishPictureConversion(uint8_t *tga) {
    // Uncompressed true colour, 320 x 200, 24 bits, descriptor 0: bottom row first.
    __builtin_memset(tga, 0, TgaHeaderBytes);
    tga[2] = 2;
    tga[12] = DisplayWidth & 255;
    tga[13] = DisplayWidth >> 8;
    tga[14] = DisplayHeight & 255;
    tga[15] = DisplayHeight >> 8;
    tga[16] = 24;
    // Each scaled pixel spans source x source units each way.
    const uint64_t area = Picture.across.source * Picture.along.source;
    uint8_t *out = tga + TgaHeaderBytes;
    for (uint32_t row = DisplayHeight; row-- > 0;) {
        for (uint32_t column = 0; column < DisplayWidth; column++) {
            const uint64_t *sum = Picture.sums[row][column];
            for (uint32_t c = Channels; c-- > 0;) {
                *out++ = static_cast<uint8_t>((sum[c] + area / 2) / area);
            }
        }
    }
}

ScaledSize ConversionScaledSize() {
    const Axis &x = Picture.transposed ? Picture.across : Picture.along;
    const Axis &y = Picture.transposed ? Picture.along : Picture.across;
    return {uint32_t(x.scaled), uint32_t(y.scaled)};
}
