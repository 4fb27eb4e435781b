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

// A source row scaled across, each channel times WeightOne.
struct WideLine {
    uint16_t channels[LargestScaledWidth][4];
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

const WideLine &Line(const uint32_t *source, int sourceWidth, int row, int areaWidth) {
    const int slot = row & 1; // the two rows a pixel mixes are neighbours
    WideLine &line = Lines[slot];
    if (LineRow[slot] != row) {
        const uint32_t *pixels = source + row * sourceWidth;
        for (int x = 0; x < areaWidth; x++) {
            const Sample &column = Columns[x];
            const uint32_t a = pixels[column.first];
            const uint32_t b = pixels[column.second];
            for (int c = 0; c < 4; c++) {
                line.channels[x][c] =
                    static_cast<uint16_t>((a >> (8 * c) & 0xFF) * (WeightOne - column.weight) +
                                          (b >> (8 * c) & 0xFF) * column.weight);
            }
        }
        LineRow[slot] = row;
    }
    return line;
}

void MixLines(const WideLine &first, const WideLine &second, uint32_t weight, int count,
              uint32_t *out) {
    const uint32_t keep = WeightOne - weight;
    for (int x = 0; x < count; x++) {
        uint32_t pixel = 0;
        for (int c = 0; c < 4; c++) {
            const uint32_t mixed = first.channels[x][c] * keep + second.channels[x][c] * weight;
            pixel |= (mixed >> (2 * WeightBits)) << (8 * c);
        }
        out[x] = pixel;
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
        const WideLine &first = Line(source, sourceWidth, sample.first, area.width);
        const WideLine &second =
            sample.weight == 0 ? first : Line(source, sourceWidth, sample.second, area.width);
        MixLines(first, second, sample.weight, area.width, row + area.x);
        Fill(row + area.x + area.width, width - area.x - area.width, bar);
    }
}
