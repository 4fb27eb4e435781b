// The palette, the pixel conversion and the brightened band, at the values
// that show their edges.
#include <gtest/gtest.h>

#include "display/graphics.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"
#include "powered_on_pc.h"
#include "viewer/brightened_band.h"

namespace {
using ColourValues = PoweredOnPc;

// One colour to convert, the index it must get, and the 6-bit levels the palette must hold at that
// index.
struct ConversionCase {
    uint8_t red, green, blue;
    ColourIndex index;
    uint8_t levels[3]; // the DAC levels it shows at
};

// The index holds the top 3 bits of red, the top 3 of green and the top 2 of blue. For 200, 100,
// 50 these are 6, 3 and 0, so 110 011 00, or CCh; the levels are 6 * 9, 3 * 9 and 0 * 21.
TEST_F(ColourValues, ColourShowsThroughItsIndexAtTheExpectedLevels) {
    const ConversionCase cases[] = {
        {0, 0, 0, 0x00, {0, 0, 0}},          {255, 255, 255, 0xFF, {63, 63, 63}},
        {128, 128, 128, 0x92, {36, 36, 42}}, // mid grey comes out slightly blue
        {31, 31, 63, 0x00, {0, 0, 0}},       {200, 100, 50, 0xCC, {54, 27, 0}},
        {255, 0, 0, 0xE0, {63, 0, 0}},       {0, 255, 0, 0x1C, {0, 63, 0}},
        {0, 0, 255, 0x03, {0, 0, 63}},       {64, 64, 64, 0x49, {18, 18, 21}},
        {192, 192, 192, 0xDB, {54, 54, 63}}, {32, 0, 0, 0x20, {9, 0, 0}},
        {0, 31, 191, 0x02, {0, 0, 42}},
    };
    InitGraphics();
    for (const ConversionCase &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.red) << "," << int(c.green) << "," << int(c.blue));
        const ColourIndex index = ToColourIndex(c.red, c.green, c.blue);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(DacPalette[index][0], c.levels[0]);
        EXPECT_EQ(DacPalette[index][1], c.levels[1]);
        EXPECT_EQ(DacPalette[index][2], c.levels[2]);
    }
}

TEST_F(ColourValues, PlotPixelStoresAtRowTimes320PlusColumn) {
    const struct {
        uint16_t x, y;
        uint32_t offset;
    } cases[] = {{0, 0, 0}, {319, 0, 319}, {0, 1, 320}, {319, 199, 63999}, {160, 100, 32160}};
    for (const auto &c : cases) {
        // Cleared first, so that the CCh found below can only come from this call.
        DisplayMemory[c.offset] = 0;
        PlotPixel(c.x, c.y, 200, 100, 50);
        EXPECT_EQ(DisplayMemory[c.offset], 0xCC) << c.x << "," << c.y;
    }
    EXPECT_EQ(DisplayMemory[VisibleDisplayBytes], 0); // nothing beyond the last pixel
}

// 191 is the last value that fits, reaching 255 exactly; 192 would make 256, which wraps to 0 in a
// byte unless it is clamped.
TEST_F(ColourValues, BrighteningAdds64AndSaturatesAt255) {
    const struct {
        uint8_t before, after;
    } cases[] = {{0, 64}, {1, 65}, {128, 192}, {190, 254}, {191, 255}, {192, 255}, {255, 255}};
    for (const auto &c : cases) {
        EXPECT_EQ(BrightenChannel(c.before), c.after) << int(c.before);
    }
}

// The three channels start at different values, so one that is skipped or mixed up with another
// shows in the result.
TEST_F(ColourValues, BrightenedPixelChangesEveryChannelInPlace) {
    uint8_t pixel[3] = {0, 128, 191}; // blue, green, red
    BrightenPixel(pixel);
    EXPECT_EQ(pixel[0], 64);
    EXPECT_EQ(pixel[1], 192);
    EXPECT_EQ(pixel[2], 255);
    // Black in the upper band: index 49h, shown at (18, 18, 21).
    uint8_t black[3] = {0, 0, 0};
    BrightenPixel(black);
    // The pixel is stored blue first but ToColourIndex takes red first, hence the reversed
    // subscripts. Each channel is now 64, which gives 010 010 01, or 49h.
    EXPECT_EQ(ToColourIndex(black[2], black[1], black[0]), 0x49);
}
} // namespace
