#include "screen/four_by_three_scale.h"

#include "screen/screen_geometry.h"

namespace {
// The weights and the rounding of SDL's linear scale, which the window drew
// with before: 7-bit weights, each channel rounded down. SDL rounds once at
// the end; here each row is rounded before two rows mix, which leaves a
// pixel at most one level under SDL's where a column mixes two, and the same
// where none does (a width of whole multiples, as 960).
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

Sample Columns[LargestScaledWidth];
// Two source rows scaled across, kept while one call draws its band.
uint32_t Lines[2][LargestScaledWidth];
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

// a and b mixed byte by byte, b weighing weight / WeightOne, rounded down.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t mask = 0x00FF00FF;
    const uint32_t keep = WeightOne - weight;
    const uint32_t low = (((a & mask) * keep + (b & mask) * weight) >> WeightBits) & mask;
    const uint32_t high = (((a >> 8 & mask) * keep + (b >> 8 & mask) * weight) >> WeightBits & mask)
                          << 8;
    return low | high;
}

const uint32_t *Line(const uint32_t *source, int sourceWidth, int row, int areaWidth) {
    const int slot = row & 1; // the two rows a pixel mixes are neighbours
    uint32_t *line = Lines[slot];
    if (LineRow[slot] != row) {
        const uint32_t *pixels = source + row * sourceWidth;
        for (int x = 0; x < areaWidth; x++) {
            const Sample &column = Columns[x];
            line[x] = column.weight == 0
                          ? pixels[column.first]
                          : Mix(pixels[column.first], pixels[column.second], column.weight);
        }
        LineRow[slot] = row;
    }
    return line;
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
    for (int x = 0; x < area.width; x++) {
        Columns[x] = Place(x, area.width, sourceWidth, factorX);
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
        const uint32_t *first = Line(source, sourceWidth, sample.first, area.width);
        const uint32_t *second = Line(source, sourceWidth, sample.second, area.width);
        uint32_t *out = row + area.x;
        for (int x = 0; x < area.width; x++) {
            out[x] = sample.weight == 0 ? first[x] : Mix(first[x], second[x], sample.weight);
        }
        Fill(out + area.width, width - area.x - area.width, bar);
    }
}
