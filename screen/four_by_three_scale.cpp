#include "screen/four_by_three_scale.h"

#include "screen/screen_geometry.h"

namespace {
// The weights and the rounding of SDL's linear scale, which the window drew
// with before: 7-bit weights, each channel rounded down once at the end.
const int WeightBits = 7;
const uint32_t WeightOne = 1 << WeightBits;

// Where a pixel of the area takes its colour on one axis: the two source
// pixels either side of its centre in the prescaled picture, and the
// second's weight out of WeightOne.
struct Sample {
    uint16_t first;
    uint16_t second;
    uint16_t weight;
};

// A source row scaled across: rounded down, for a row drawn as it is, and
// for a mix with the next row, each channel times WeightOne, made only then.
struct WideLine {
    uint32_t pixels[LargestScaledWidth];
    uint16_t channels[4][LargestScaledWidth];
    bool wide;
};

Sample Columns[LargestScaledWidth];
// Two source rows scaled across, kept while one call draws its band.
WideLine Lines[2];
int LineRow[2];

// Pixel `index` of `count` across the prescaled `pixels * factor`: centre on
// centre, as a linear scale samples, in SDL's 16.16 fixed point; past the
// last pair of pixels, the last pixel.
Sample Place(int index, int count, int pixels, int factor) {
    const int64_t prescaled = int64_t{pixels} * factor;
    const int64_t one = int64_t{1} << 16;
    const int64_t step = (prescaled << 16) / count;
    int64_t position = (step + 1) / 2 - one / 2 + index * step;
    if (position < 0) {
        position = 0;
    }
    int64_t first = position >> 16;
    int64_t weight = position >> (16 - WeightBits) & (WeightOne - 1);
    if (first > prescaled - 2) {
        first = prescaled - 2;
        weight = WeightOne;
    }
    Sample sample;
    sample.first = static_cast<uint16_t>(first / factor);
    sample.second = static_cast<uint16_t>((first + 1) / factor);
    sample.weight = sample.first == sample.second ? 0 : static_cast<uint16_t>(weight);
    return sample;
}

uint32_t Channel(uint32_t pixel, int c) {
    return pixel >> (8 * c) & 0xFF;
}

WideLine &Line(const uint32_t *source, int sourceWidth, int row, int areaWidth) {
    const int slot = row & 1; // the two rows a pixel mixes are neighbours
    WideLine &line = Lines[slot];
    if (LineRow[slot] == row) {
        return line;
    }
    const uint32_t *pixels = source + row * sourceWidth;
    for (int x = 0; x < areaWidth; x++) {
        const Sample &column = Columns[x];
        const uint32_t a = pixels[column.first];
        if (column.weight == 0) {
            line.pixels[x] = a;
            continue;
        }
        const uint32_t b = pixels[column.second];
        uint32_t pixel = 0;
        for (int c = 0; c < 4; c++) {
            const uint32_t wide =
                Channel(a, c) * (WeightOne - column.weight) + Channel(b, c) * column.weight;
            pixel |= (wide >> WeightBits) << (8 * c);
        }
        line.pixels[x] = pixel;
    }
    line.wide = false;
    LineRow[slot] = row;
    return line;
}

void MakeWide(const uint32_t *source, int sourceWidth, int row, int areaWidth, WideLine *line) {
    if (line->wide) {
        return;
    }
    const uint32_t *pixels = source + row * sourceWidth;
    for (int c = 0; c < 4; c++) {
        uint16_t *channel = line->channels[c];
        for (int x = 0; x < areaWidth; x++) {
            const Sample &column = Columns[x];
            channel[x] = static_cast<uint16_t>(Channel(pixels[column.first], c) *
                                                   (WeightOne - column.weight) +
                                               Channel(pixels[column.second], c) * column.weight);
        }
    }
    line->wide = true;
}

// a and b mixed byte by byte, b weighing weight / WeightOne, rounded down:
// a row mixed with the next where no column mixes two.
uint32_t MixPixels(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t mask = 0x00FF00FF;
    const uint32_t keep = WeightOne - weight;
    const uint32_t low = (((a & mask) * keep + (b & mask) * weight) >> WeightBits) & mask;
    const uint32_t high = (((a >> 8 & mask) * keep + (b >> 8 & mask) * weight) >> WeightBits & mask)
                          << 8;
    return low | high;
}

void MixLines(const WideLine &first, const WideLine &second, uint32_t weight, int count,
              uint32_t *out) {
    const uint32_t keep = WeightOne - weight;
    for (int x = 0; x < count; x++) {
        out[x] = 0;
    }
    for (int c = 0; c < 4; c++) {
        const uint16_t *a = first.channels[c];
        const uint16_t *b = second.channels[c];
        for (int x = 0; x < count; x++) {
            out[x] |= ((a[x] * keep + b[x] * weight) >> (2 * WeightBits)) << (8 * c);
        }
    }
}

void Fill(uint32_t *pixels, int count, uint32_t colour) {
    for (int i = 0; i < count; i++) {
        pixels[i] = colour;
    }
}
} // namespace

void ScaleFourByThreeRows(const uint32_t *source, int sourceWidth, int sourceHeight, uint32_t bar,
                          int width, int height, int firstRow, int rowCount, uint32_t *rows,
                          int pitch) {
    const int drawn = width < LargestScaledWidth ? width : LargestScaledWidth;
    const ScreenArea area = FitFourByThree(drawn, height);
    const int factorX = WholePrescale(sourceWidth, area.width);
    const int factorY = WholePrescale(sourceHeight, area.height);
    bool sharpAcross = true; // the width a whole multiple: no column mixes two
    for (int x = 0; x < area.width; x++) {
        Columns[x] = Place(x, area.width, sourceWidth, factorX);
        sharpAcross = sharpAcross && Columns[x].weight == 0;
    }
    LineRow[0] = LineRow[1] = -1; // the source may have changed since the last call
    for (int i = 0; i < rowCount; i++) {
        uint32_t *row = rows + i * pitch;
        const int y = firstRow + i - area.y;
        if (y < 0 || y >= area.height) {
            Fill(row, width, bar);
            continue;
        }
        Fill(row, area.x, bar);
        const Sample sample = Place(y, area.height, sourceHeight, factorY);
        WideLine &first = Line(source, sourceWidth, sample.first, area.width);
        uint32_t *out = row + area.x;
        if (sample.weight == 0) {
            for (int x = 0; x < area.width; x++) {
                out[x] = first.pixels[x];
            }
        } else if (sharpAcross) {
            const WideLine &second = Line(source, sourceWidth, sample.second, area.width);
            for (int x = 0; x < area.width; x++) {
                out[x] = MixPixels(first.pixels[x], second.pixels[x], sample.weight);
            }
        } else {
            WideLine &second = Line(source, sourceWidth, sample.second, area.width);
            MakeWide(source, sourceWidth, sample.first, area.width, &first);
            MakeWide(source, sourceWidth, sample.second, area.width, &second);
            MixLines(first, second, sample.weight, area.width, out);
        }
        Fill(row + area.x + area.width, width - area.x - area.width, bar);
    }
}
