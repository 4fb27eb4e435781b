#include "picture/picture_converter.h"

namespace {
const uint32_t Channels = 3;

// The 4:3 screen's frame in square pixels: a picture is fitted to 320 x 240
// and that frame squeezed to 320 x 200, each of the mode's pixels 1.2 times
// as tall as it is wide.
const int64_t FrameWidth = DisplayWidth, FrameHeight = DisplayWidth * 3 / 4;

// One axis of the picture as shown (after turning): `source` pixels scaled
// to `scaled` in the frame, of which `kept` frame pixels from `crop` on (a
// negative crop: bars before the picture) become `output` pixels. In units
// of 1 / (source x output) of a frame pixel, source pixel s spans
// [s * scaled * output, (s + 1) * scaled * output) and output pixel o spans
// [(crop * output + o * kept) * source, (crop * output + (o + 1) * kept) * source):
// their overlap is the weight.
struct Axis {
    int64_t source;
    int64_t scaled;
    int64_t crop;
    int64_t kept;
    int64_t output;
    // In those units: a source pixel's length, an output pixel's, and where
    // output pixel 0 starts.
    int64_t sourceStep, outputStep, origin;
};

Axis Measured(Axis axis) {
    axis.sourceStep = axis.scaled * axis.output;
    axis.outputStep = axis.kept * axis.source;
    axis.origin = axis.crop * axis.output * axis.source;
    return axis;
}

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

// How many of the scaled pixels, keeping the shape, `length` becomes when
// the other side is scaled from `otherSource` to `otherScaled`: rounded, as
// ImageMagick sizes a resize, and never none.
int64_t ScaledLength(int64_t length, int64_t otherSource, int64_t otherScaled) {
    const int64_t scaled = (2 * length * otherScaled + otherSource) / (2 * otherSource);
    return scaled > 0 ? scaled : 1;
}

// EXIF's orientation, any value but 1 to 8 taken as 1 (upright).
uint8_t KnownOrientation(uint8_t orientation) {
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// Orientations 5 to 8 show stored rows as columns.
bool Transposed(uint8_t orientation) {
    return KnownOrientation(orientation) >= 5;
}

// A picture of the mode's own pixels: the screen, or a doubled screenshot.
bool MadeForTheMode(int64_t shownWidth, int64_t shownHeight) {
    return (shownWidth == DisplayWidth && shownHeight == DisplayHeight) ||
           (shownWidth == 2 * DisplayWidth && shownHeight == 2 * DisplayHeight);
}

// Whether the frame is filled (cover) or holds the whole picture (contain)
// when the picture is scaled to its height; else it is scaled to its width.
bool ScaledToFrameHeight(int64_t shownWidth, int64_t shownHeight, PictureFit fit) {
    const bool wider = shownWidth * FrameHeight >= FrameWidth * shownHeight;
    return fit == PictureFit::Cover ? wider : !wider;
}

// The first output pixel that source pixel s may cover (past the last when
// it covers none), and how much of output pixel o it covers.
int64_t FirstCovered(const Axis &axis, int64_t s) {
    const int64_t from = s * axis.sourceStep - axis.origin;
    return from > 0 ? from / axis.outputStep : 0;
}

int64_t Weight(const Axis &axis, int64_t s, int64_t o) {
    const int64_t start = s * axis.sourceStep, end = start + axis.sourceStep;
    const int64_t outputStart = axis.origin + o * axis.outputStep;
    const int64_t outputEnd = outputStart + axis.outputStep;
    const int64_t from = outputStart > start ? outputStart : start;
    const int64_t to = outputEnd < end ? outputEnd : end;
    return to > from ? to - from : 0;
}

} // namespace

bool PictureTooLarge(uint32_t width, uint32_t height) {
    return width > LargestPictureSide || uint64_t(width) * height > LargestPicturePixels ||
           height > LargestPictureSide;
}

uint32_t SmallestCoveringScale(uint32_t width, uint32_t height, uint8_t orientation, PictureFit fit,
                               uint32_t denominator) {
    const bool transposed = Transposed(orientation);
    const int64_t shownWidth = transposed ? height : width;
    const int64_t shownHeight = transposed ? width : height;
    if (MadeForTheMode(shownWidth, shownHeight)) {
        return denominator; // its own pixels, averaged exactly
    }
    for (uint32_t n = 1; n < denominator; n++) {
        const bool wideEnough = shownWidth * n >= FrameWidth * denominator;
        const bool tallEnough = shownHeight * n >= FrameHeight * denominator;
        const bool covers =
            fit == PictureFit::Cover ? wideEnough && tallEnough : wideEnough || tallEnough;
        // Shrunk to the mode's own size it would be taken as made for it.
        const int64_t shrunkWidth = (shownWidth * n + denominator - 1) / denominator;
        const int64_t shrunkHeight = (shownHeight * n + denominator - 1) / denominator;
        if (covers && !MadeForTheMode(shrunkWidth, shrunkHeight)) {
            return n;
        }
    }
    return denominator;
}

bool StartPictureConversion(uint32_t width, uint32_t height, uint8_t orientation, PictureFit fit) {
    if (width == 0 || PictureTooLarge(width, height) || height == 0) {
        return false;
    }
    orientation = KnownOrientation(orientation);
    Picture.transposed = Transposed(orientation);
    const int64_t shownWidth = Picture.transposed ? height : width;
    const int64_t shownHeight = Picture.transposed ? width : height;
    Axis x = {shownWidth, FrameWidth, 0, FrameWidth, DisplayWidth, 0, 0, 0};
    Axis y = {shownHeight, FrameHeight, 0, FrameHeight, DisplayHeight, 0, 0, 0};
    if (MadeForTheMode(shownWidth, shownHeight)) {
        y.scaled = y.kept = DisplayHeight; // no squeeze: its pixels are the mode's
    } else if (ScaledToFrameHeight(shownWidth, shownHeight, fit)) {
        x.scaled = ScaledLength(shownWidth, shownHeight, FrameHeight);
    } else {
        y.scaled = ScaledLength(shownHeight, shownWidth, FrameWidth);
    }
    // From the middle, as ImageMagick's -gravity center -extent: a cut
    // where the picture is larger than the frame, bars where smaller.
    x.crop = (x.scaled - x.kept) / 2;
    y.crop = (y.scaled - y.kept) / 2;
    Picture.across = Measured(Picture.transposed ? x : y);
    Picture.along = Measured(Picture.transposed ? y : x);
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
    const int64_t across = p.reverseRows ? p.across.source - 1 - row : row;
    const int64_t firstCovered = FirstCovered(p.across, across);
    if (firstCovered >= p.across.output || Weight(p.across, across, firstCovered) == 0) {
        return; // cut away
    }
    __builtin_memset(p.line, 0, sizeof p.line);
    // Along the row first, into one line of sums...
    for (uint32_t i = 0; i < count; i++) {
        const int64_t column = int64_t(first) + int64_t(i) * step;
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
        const int64_t along = p.reverseColumns ? p.along.source - 1 - column : column;
        for (int64_t at = FirstCovered(p.along, along), weight;
             at < p.along.output && (weight = Weight(p.along, along, at)) != 0; at++) {
            for (uint32_t c = 0; c < Channels; c++) {
                p.line[at][c] += uint64_t(weight) * value[c];
            }
        }
    }
    // ...then that line into the rows (or columns) the row covers.
    for (int64_t at = firstCovered, weight;
         at < p.across.output && (weight = Weight(p.across, across, at)) != 0; at++) {
        for (int64_t k = 0; k < p.along.output; k++) {
            uint64_t *sum = p.transposed ? p.sums[k][at] : p.sums[at][k];
            for (uint32_t c = 0; c < Channels; c++) {
                sum[c] += uint64_t(weight) * p.line[k][c];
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
    // Each output pixel spans kept x source units each way; bars are black.
    const uint64_t area = uint64_t(Picture.across.outputStep) * uint64_t(Picture.along.outputStep);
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
