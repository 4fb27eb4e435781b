// The window's 4:3 scale: whole factors exactly as nearest neighbour, the
// bars where the shape leaves room, bands the same as one draw, and the one
// smooth scale SDL's own linear scale of the same prescaled picture, which is
// what the window showed before it scaled itself.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "screen/four_by_three_scale.h"
#include "screen/screen_geometry.h"

namespace {
const int Width = 320;
const int Height = 200;
const uint32_t Bar = 0xFF102030;

// A picture with edges everywhere: each pixel its own colour.
std::vector<uint32_t> Pattern() {
    // The fixed seed gives the same picture on each run. The multiplication wraps at 32 bits, bits
    // 8 to 31 become the colour, and alpha is forced to FF.
    std::vector<uint32_t> pixels(Width * Height);
    uint32_t seed = 12345;
    for (uint32_t &pixel : pixels) {
        seed = seed * 1103515245u + 12345u;
        pixel = 0xFF000000u | (seed >> 8 & 0xFFFFFF);
    }
    return pixels;
}

// Draws the window in bands of bandRows rows, each call getting its first row and a pointer to
// where that row belongs in out. The last band may be shorter: 731 rows in bands of 48 make 15
// full bands and one of 11.
std::vector<uint32_t> Scale(const std::vector<uint32_t> &source, int width, int height,
                            int bandRows) {
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; y += bandRows) {
        const int rows = height - y < bandRows ? height - y : bandRows;
        ScaleFourByThreeRows(source.data(), Width, Height, Bar, width, height, y, rows,
                             out.data() + static_cast<size_t>(y) * width, width);
    }
    return out;
}

TEST(FourByThreeScale, WholeFactorsAreNearestNeighbour) {
    const std::vector<uint32_t> source = Pattern();
    const std::vector<uint32_t> out = Scale(source, 1600, 1200, 1200); // 5 x 6 each pixel
    for (int y = 0; y < 1200; y++) {
        for (int x = 0; x < 1600; x++) {
            // The pixel at x = 7, y = 13 must be source column 1 of row 2. ASSERT stops at the
            // first mismatch instead of reporting up to 1,920,000 of them.
            ASSERT_EQ(out[y * 1600 + x], source[y / 6 * Width + x / 5]) << x << "," << y;
        }
    }
}

TEST(FourByThreeScale, BarsAroundTheShapeAndBandsAsOneDraw) {
    // With a single colour, blending neighbours cannot change a value, so the edges of the picture
    // can be tested exactly even at uneven factors.
    const std::vector<uint32_t> source(Width * Height, 0xFFC86432);
    // 1000 x 500 holds a 667 x 500 picture from x = 166 to 832.
    const std::vector<uint32_t> wide = Scale(source, 1000, 500, 500);
    // The height limits the picture here: 500 x 4 / 3 rounds to 667 columns, leaving 333, of which
    // 166 go to the left. The first, middle and last rows show that no bar lies above or below.
    for (int y : {0, 250, 499}) {
        EXPECT_EQ(wide[y * 1000 + 165], Bar) << y;
        EXPECT_EQ(wide[y * 1000 + 166], 0xFFC86432u) << y;
        EXPECT_EQ(wide[y * 1000 + 832], 0xFFC86432u) << y;
        EXPECT_EQ(wide[y * 1000 + 833], Bar) << y;
    }
    const std::vector<uint32_t> tall = Scale(source, 400, 700, 700);
    // 400 x 700 holds a 400 x 300 picture from y = 200 to 499.
    EXPECT_EQ(tall[199 * 400 + 200], Bar);
    // The width limits the picture here: 400 x 3 / 4 = 300 rows, with 200 left over on each side.
    EXPECT_EQ(tall[200 * 400 + 200], 0xFFC86432u);
    EXPECT_EQ(tall[499 * 400 + 200], 0xFFC86432u);
    EXPECT_EQ(tall[500 * 400 + 200], Bar);
    const std::vector<uint32_t> pattern = Pattern();
    // At 1003 x 731 the vertical factor is 3.655, so bands start partway through source rows. Each
    // must come out the same without anything carried over from the band before.
    for (int bandRows : {48, 7, 1}) {
        EXPECT_EQ(Scale(pattern, 1003, 731, bandRows), Scale(pattern, 1003, 731, 731)) << bandRows;
    }
}

int Channel(uint32_t pixel, int shift) {
    return static_cast<int>(pixel >> shift & 0xFF);
}

TEST(FourByThreeScale, SmoothScaleAsSdlsLinearScale) {
    const std::vector<uint32_t> source = Pattern();
    for (const auto &size : {std::pair<int, int>{960, 720}, {1024, 768}, {700, 525}, {1366, 768}}) {
        const int width = size.first;
        const int height = size.second;
        const ScreenArea area = FitFourByThree(width, height);
        const int factorX = WholePrescale(Width, area.width);
        const int factorY = WholePrescale(Height, area.height);
        std::vector<uint32_t> prescaled(static_cast<size_t>(Width * factorX) * Height * factorY);
        for (int y = 0; y < Height * factorY; y++) {
            for (int x = 0; x < Width * factorX; x++) {
                // Each source pixel becomes a block of factorX by factorY equal pixels.
                prescaled[static_cast<size_t>(y) * Width * factorX + x] =
                    source[y / factorY * Width + x / factorX];
            }
        }
        std::vector<uint32_t> sdl(static_cast<size_t>(area.width) * area.height);
        // Both surfaces use the vectors' memory directly, so the vectors must stay alive and
        // unresized while SDL works. The pitch is in bytes, four per pixel.
        SDL_Surface *from =
            SDL_CreateRGBSurfaceWithFormatFrom(prescaled.data(), Width * factorX, Height * factorY,
                                               32, Width * factorX * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface *to = SDL_CreateRGBSurfaceWithFormatFrom(
            sdl.data(), area.width, area.height, 32, area.width * 4, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        ASSERT_EQ(SDL_SoftStretchLinear(from, nullptr, to, nullptr), 0) << SDL_GetError();
        // Frees only the surface; the stretched pixels remain in sdl for the comparison.
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);

        const std::vector<uint32_t> ours = Scale(source, width, height, height);
        int largest = 0;
        for (int y = 0; y < area.height; y++) {
            for (int x = 0; x < area.width; x++) {
                // ours covers the whole window with its bars, sdl the picture alone, hence the
                // shift by area.x and area.y.
                const uint32_t a = ours[static_cast<size_t>(y + area.y) * width + x + area.x];
                const uint32_t b = sdl[static_cast<size_t>(y) * area.width + x];
                // Blue, green and red; alpha is left out of the comparison.
                for (int shift : {0, 8, 16}) {
                    const int difference = std::abs(Channel(a, shift) - Channel(b, shift));
                    largest = std::max(largest, difference);
                }
            }
        }
        // Equal where SDL scales with SSE2 or NEON; its plain C rounds twice.
        EXPECT_LE(largest, 1) << width << " x " << height;
    }
}
} // namespace
