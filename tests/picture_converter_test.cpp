// picture/'s converter in process: scaling by area with fractional edges,
// the 4:3 cover and its cut, contain's bars, the mode's own sizes,
// rounding, turning by EXIF's orientation, rows in any order and interlaced
// passes, the limits and a decoder's early check of them, how far a JPEG
// may be shrunk as it decodes; EXIF's orientation tag read from an APP1
// block; the words for a TGA header not in the program's layout, and which
// headers are its own, another TGA's or none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/exif_orientation.h"
#include "picture/picture_converter.h"
#include "picture/tga_decoding.h"
#include "picture/tga_header.h"

namespace {
const uint32_t Width = DisplayWidth, Height = DisplayHeight;

struct Rgb {
    uint8_t red, green, blue;
};

// The converter's result as shown pixels, top row first.
std::vector<Rgb> Finished() {
    std::vector<uint8_t> tga(TgaFileBytes);
    FinishPictureConversion(tga.data());
    std::vector<Rgb> shown(Width * Height);
    for (uint32_t row = 0; row < Height; row++) {
        const uint8_t *from = tga.data() + TgaHeaderBytes + (Height - 1 - row) * Width * 3;
        for (uint32_t x = 0; x < Width; x++) {
            shown[row * Width + x] = {from[3 * x + 2], from[3 * x + 1], from[3 * x]};
        }
    }
    return shown;
}

// A picture of width x height from colour(x, y), fed a whole row at a time.
template <typename Colour>
std::vector<Rgb> Converted(uint32_t width, uint32_t height, uint8_t orientation, Colour colour,
                           PictureFit fit = PictureFit::Cover) {
    EXPECT_TRUE(StartPictureConversion(width, height, orientation, fit));
    std::vector<uint8_t> row(width * 3);
    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            const Rgb pixel = colour(x, y);
            row[3 * x] = pixel.red;
            row[3 * x + 1] = pixel.green;
            row[3 * x + 2] = pixel.blue;
        }
        AddPictureRow(y, row.data(), 3, 0, 1, width);
    }
    return Finished();
}

Rgb Grey(uint8_t level) {
    return {level, level, level};
}

TEST(PictureConverter, AreaAveragesWithFractionalEdgesRoundedToNearest) {
    const auto at = [](const std::vector<Rgb> &shown, uint32_t x, uint32_t y) {
        return shown[y * Width + x].red;
    };
    // 480 x 360 is 1.5 source columns to one, and 360 rows to 240 of the
    // frame squeezed to 200, 1.8 rows to one: pixel (0, 0) covers column 0
    // whole and 1 half, a mean column of 1/3, and row 0 whole and 1 at 0.8,
    // a mean row of 4/9; pixel (1, 1) columns 1 half and 2 whole, 5/3, and
    // rows 1 at 0.2, 2 whole, 3 at 0.6, 20/9. With a value of 10 x + 40 y:
    // 21.1 gives 21 and 105.6 gives 106.
    const auto small = Converted(480, 360, 1, [](uint32_t x, uint32_t y) {
        return Grey(static_cast<uint8_t>(x < 4 && y < 5 ? x * 10 + y * 40 : 0));
    });
    EXPECT_EQ(at(small, 0, 0), 21);
    EXPECT_EQ(at(small, 1, 1), 106);
    // 1600 x 1200: each pixel covers 5 x 6. Rounded to nearest: half of
    // its rows 1 give 0.5 -> 1 (half up); one of its columns 1 gives 0.2 -> 0.
    const auto halves = Converted(
        1600, 1200, 1, [](uint32_t, uint32_t y) { return Grey(static_cast<uint8_t>(y % 2)); });
    EXPECT_EQ(at(halves, 5, 5), 1);
    const auto fifths =
        Converted(1600, 1200, 1, [](uint32_t x, uint32_t) { return Grey(x % 5 == 0 ? 1 : 0); });
    EXPECT_EQ(at(fifths, 5, 5), 0);
    // Made larger: 160 x 120 to 320 x 240, squeezed to 200; pixel (37, 101)
    // covers column 18 alone and rows 60 at 0.4 and 61 at 0.2, 60.3.
    const auto large = Converted(160, 120, 1, [](uint32_t x, uint32_t y) {
        return Rgb{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7};
    });
    EXPECT_EQ(large[101 * Width + 37].red, 18);
    EXPECT_EQ(large[101 * Width + 37].green, 60);
    EXPECT_EQ(large[101 * Width + 37].blue, 7);
}

// Flat blocks as large as a shown pixel covers, so averaging keeps each.
TEST(PictureConverter, FillsTheFourByThreeScreenAndCutsFromTheMiddle) {
    const auto position = [](uint32_t x, uint32_t y) {
        return Rgb{static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y)};
    };
    const struct {
        uint32_t width, height;
        uint32_t blockWidth, blockHeight; // source pixels a shown pixel covers
        uint32_t firstX, firstY;          // the block at the top left
    } cases[] = {
        {320, 200, 1, 1, 0, 0},     // the mode's own: as it is
        {640, 400, 2, 2, 0, 0},     // a doubled screenshot: 2 x 2
        {1600, 1200, 5, 6, 0, 0},   // 4:3: whole, 1.2 times less high than wide
        {2000, 1200, 5, 6, 40, 0},  // wider: its sides cut
        {3200, 1200, 5, 6, 160, 0}, // 8:3: half of it cut
        {1600, 1500, 5, 6, 0, 25},  // higher: its top and bottom cut
        {1600, 2400, 5, 6, 0, 100}, // a portrait: half of its height cut
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height));
        const auto shown = Converted(test.width, test.height, 1, [&](uint32_t x, uint32_t y) {
            return position(x / test.blockWidth, y / test.blockHeight);
        });
        int wrong = 0;
        for (uint32_t y = 0; y < Height; y++) {
            for (uint32_t x = 0; x < Width; x++) {
                const Rgb want = position(test.firstX + x, test.firstY + y);
                const Rgb got = shown[y * Width + x];
                wrong += got.red != want.red || got.green != want.green || got.blue != want.blue;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PictureConverter, ContainShowsTheWholePictureWithBlackBars) {
    const auto colour = [](uint32_t x, uint32_t y) {
        return Rgb{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255};
    };
    // 1800 x 2400 fits the 320 x 240 frame at 180 x 240: 70 columns of bars
    // each side, and each shown pixel covers 10 x 12.
    const auto portrait = Converted(
        1800, 2400, 1, [&](uint32_t x, uint32_t y) { return colour(x / 10, y / 12); },
        PictureFit::Contain);
    int wrong = 0;
    for (uint32_t y = 0; y < Height; y++) {
        for (uint32_t x = 0; x < Width; x++) {
            const bool bar = x < 70 || x >= 250;
            const Rgb want = bar ? Rgb{0, 0, 0} : colour(x - 70, y);
            const Rgb got = portrait[y * Width + x];
            wrong += got.red != want.red || got.green != want.green || got.blue != want.blue;
        }
    }
    EXPECT_EQ(wrong, 0);
    // 1600 x 800 fits at 320 x 160, 40 rows of the frame above and below: 33
    // of the screen's, the 34th two thirds picture.
    const auto wide = Converted(
        1600, 800, 1, [](uint32_t, uint32_t) { return Grey(240); }, PictureFit::Contain);
    for (uint32_t x : {0u, 160u, 319u}) {
        for (uint32_t y = 0; y < Height; y++) {
            const uint8_t want = y < 33 || y > 166 ? 0 : y == 33 || y == 166 ? 160 : 240;
            EXPECT_EQ(wide[y * Width + x].red, want) << x << ", " << y;
        }
    }
    // The mode's own picture fills the screen either way.
    const auto own = Converted(
        320, 200, 1, [&](uint32_t x, uint32_t y) { return colour(x, y); }, PictureFit::Contain);
    EXPECT_EQ(own[199 * Width].green, 199);
    EXPECT_EQ(own[319].red, 63); // 319 as a byte
}

TEST(PictureConverter, TurnsAsTheExifOrientationSays) {
    // Stored 200 x 320 for orientations 5 to 8, 320 x 200 for 1 to 4; the
    // stored place of each shown (x, y) as EXIF defines the orientations.
    const struct {
        uint8_t orientation;
        uint32_t (*storedX)(uint32_t x, uint32_t y);
        uint32_t (*storedY)(uint32_t x, uint32_t y);
    } cases[] = {
        {1, [](uint32_t x, uint32_t) { return x; }, [](uint32_t, uint32_t y) { return y; }},
        {2, [](uint32_t x, uint32_t) { return 319 - x; }, [](uint32_t, uint32_t y) { return y; }},
        {3, [](uint32_t x, uint32_t) { return 319 - x; },
         [](uint32_t, uint32_t y) { return 199 - y; }},
        {4, [](uint32_t x, uint32_t) { return x; }, [](uint32_t, uint32_t y) { return 199 - y; }},
        {5, [](uint32_t, uint32_t y) { return y; }, [](uint32_t x, uint32_t) { return x; }},
        {6, [](uint32_t, uint32_t y) { return y; }, [](uint32_t x, uint32_t) { return 319 - x; }},
        {7, [](uint32_t, uint32_t y) { return 199 - y; },
         [](uint32_t x, uint32_t) { return 319 - x; }},
        {8, [](uint32_t, uint32_t y) { return 199 - y; }, [](uint32_t x, uint32_t) { return x; }},
    };
    const auto colour = [](uint32_t x, uint32_t y) {
        return Rgb{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x >> 8)};
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(int(test.orientation));
        const bool transposed = test.orientation >= 5;
        const auto shown =
            Converted(transposed ? 200 : 320, transposed ? 320 : 200, test.orientation, colour);
        int wrong = 0;
        for (uint32_t y = 0; y < Height; y++) {
            for (uint32_t x = 0; x < Width; x++) {
                const Rgb want = colour(test.storedX(x, y), test.storedY(x, y));
                const Rgb got = shown[y * Width + x];
                wrong += got.red != want.red || got.green != want.green || got.blue != want.blue;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PictureConverter, RowsInAnyOrderAndPassesOfPixelsGiveTheSame) {
    const uint32_t width = 500, height = 333;
    const auto colour = [](uint32_t x, uint32_t y) {
        return Rgb{static_cast<uint8_t>(x * 13 + y), static_cast<uint8_t>(y * 5),
                   static_cast<uint8_t>(x ^ y)};
    };
    const std::vector<Rgb> whole = Converted(width, height, 1, colour);
    // Every third pixel of every row, three passes, the rows bottom up.
    ASSERT_TRUE(StartPictureConversion(width, height, 1, PictureFit::Cover));
    for (uint32_t first = 0; first < 3; first++) {
        for (uint32_t y = height; y-- > 0;) {
            std::vector<uint8_t> pixels;
            for (uint32_t x = first; x < width; x += 3) {
                const Rgb pixel = colour(x, y);
                pixels.insert(pixels.end(), {pixel.red, pixel.green, pixel.blue});
            }
            AddPictureRow(y, pixels.data(), 3, first, 3, uint32_t(pixels.size() / 3));
        }
    }
    const std::vector<Rgb> passes = Finished();
    EXPECT_EQ(memcmp(whole.data(), passes.data(), whole.size() * sizeof(Rgb)), 0);
}

TEST(PictureConverter, TransparencyIsOverBlack) {
    ASSERT_TRUE(StartPictureConversion(320, 200, 1, PictureFit::Cover));
    std::vector<uint8_t> row;
    for (uint32_t x = 0; x < 320; x++) {
        // Clear, a quarter, half and opaque: 200 * a / 255 rounded.
        const uint8_t alpha[] = {0, 64, 128, 255};
        row.insert(row.end(), {200, 100, 255, alpha[x % 4]});
    }
    for (uint32_t y = 0; y < 200; y++) {
        AddPictureRow(y, row.data(), 4, 0, 1, 320);
    }
    const std::vector<Rgb> shown = Finished();
    const uint8_t reds[] = {0, 50, 100, 200}, greens[] = {0, 25, 50, 100},
                  blues[] = {0, 64, 128, 255};
    for (uint32_t x = 0; x < 4; x++) {
        EXPECT_EQ(shown[x].red, reds[x]);
        EXPECT_EQ(shown[x].green, greens[x]);
        EXPECT_EQ(shown[x].blue, blues[x]);
    }
}

TEST(PictureConverter, TheLimits) {
    EXPECT_FALSE(StartPictureConversion(0, 200, 1, PictureFit::Cover));
    EXPECT_FALSE(StartPictureConversion(320, 0, 1, PictureFit::Cover));
    EXPECT_FALSE(StartPictureConversion(LargestPictureSide + 1, 1, 1, PictureFit::Cover));
    EXPECT_FALSE(StartPictureConversion(16385, 16384, 1, PictureFit::Cover));
    EXPECT_TRUE(StartPictureConversion(16384, 16384, 1, PictureFit::Cover));
    EXPECT_TRUE(
        StartPictureConversion(LargestPictureSide, 1, 9, PictureFit::Cover)); // 9: taken as upright
    // A one-pixel-high band 65535 wide, all of it one colour: the sums stay exact.
    std::vector<uint8_t> row(size_t(LargestPictureSide) * 3, 255);
    AddPictureRow(0, row.data(), 3, 0, 1, LargestPictureSide);
    const std::vector<Rgb> shown = Finished();
    EXPECT_EQ(shown[0].red, 255);
    EXPECT_EQ(shown[Width * Height - 1].blue, 255);
}

TEST(PictureConverter, ADecoderRefusesEarlyWhatTheConverterRefuses) {
    const uint32_t sides[] = {1, 200, 4096, 16383, 16384, 16385, 65535, 65536, 100000};
    for (uint32_t width : sides) {
        for (uint32_t height : sides) {
            EXPECT_EQ(PictureTooLarge(width, height),
                      !StartPictureConversion(width, height, 1, PictureFit::Cover))
                << width << " x " << height;
        }
    }
    // An empty picture is no larger than the limits: its decoder says what is wrong.
    EXPECT_FALSE(PictureTooLarge(0, 200));
    EXPECT_TRUE(PictureTooLarge(0, LargestPictureSide + 1));
}

// libjpeg's size for a side shrunk to eighths/8 by its DCT scaling: rounded up.
uint32_t JpegShrunk(uint32_t side, uint32_t eighths) {
    return (side * eighths + 7) / 8;
}

TEST(PictureConverter, AJpegShrunkAsItDecodesStillCoversWhatTheConverterScalesItTo) {
    // About the edges of each eighth, of the display's shape, and of the limits.
    const struct {
        uint32_t width, height;
    } sizes[] = {
        {320, 200},   {319, 200},   {320, 199},    {321, 201},     {640, 400},   {639, 400},
        {640, 399},   {641, 401},   {1280, 800},   {1279, 800},    {1280, 799},  {2560, 1600},
        {2559, 1600}, {2560, 1599}, {2561, 1601},  {2564, 1600},   {2563, 1593}, {1601, 1000},
        {1599, 1000}, {4032, 3024}, {3024, 4032},  {6000, 4000},   {5120, 200},  {200, 5120},
        {65535, 1},   {1, 65535},   {65535, 4096}, {16384, 16384}, {1, 1},       {100, 3000},
    };
    for (const auto &size : sizes) {
        for (int each = 0; each < 16; each++) {
            const uint8_t orientation = static_cast<uint8_t>(each % 8 + 1);
            const PictureFit fit = each < 8 ? PictureFit::Cover : PictureFit::Contain;
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) +
                         ", orientation " + std::to_string(orientation) + ", fit " +
                         std::to_string(each / 8));
            const uint32_t eighths =
                SmallestCoveringScale(size.width, size.height, orientation, fit, 8);
            ASSERT_GE(eighths, 1u);
            ASSERT_LE(eighths, 8u);
            if (eighths == 8) {
                continue; // not shrunk: the converter scales the picture itself
            }
            const uint32_t width = JpegShrunk(size.width, eighths);
            const uint32_t height = JpegShrunk(size.height, eighths);
            const bool turned = orientation >= 5;
            // Shrunk, it is never taken for the mode's own picture.
            const uint32_t shownWidth = turned ? height : width;
            const uint32_t shownHeight = turned ? width : height;
            EXPECT_FALSE(shownWidth == 320 && shownHeight == 200);
            EXPECT_FALSE(shownWidth == 640 && shownHeight == 400);
            ASSERT_TRUE(StartPictureConversion(width, height, orientation, fit));
            const ScaledSize scaled = ConversionScaledSize();
            EXPECT_LE(scaled.width, turned ? height : width);
            EXPECT_LE(scaled.height, turned ? width : height);
        }
    }
}

TEST(PictureConverter, AJpegIsShrunkAsFarAsItStillCoversItsScaledSize) {
    const PictureFit cover = PictureFit::Cover, contain = PictureFit::Contain;
    const struct {
        uint32_t width, height;
        uint8_t orientation;
        PictureFit fit;
        uint32_t eighths;
    } cases[] = {
        {4032, 3024, 1, cover, 1}, // 504 x 378 covers 320 x 240
        {4032, 3024, 6, cover, 1}, // turned, 378 x 504
        {2560, 1920, 1, cover, 1}, // 320 x 240 exactly
        {2559, 1920, 1, cover, 2}, // at 1/8 a fraction short of 320 wide
        {2560, 1600, 1, cover, 3}, // 320 x 200 is short of 240; 640 x 400 the mode's own
        {1600, 2560, 1, cover, 2}, // 200 x 320 at 1/8: too narrow
        {1600, 2560, 6, cover, 3}, // turned, 2560 x 1600
        {639, 400, 1, cover, 5},     {640, 400, 1, cover, 8}, // the mode's own: whole
        {320, 200, 1, cover, 8},     {100, 100, 1, cover, 8}, // smaller than the frame: whole
        {3000, 4000, 1, contain, 1},                          // 375 x 500 still holds 180 x 240
        {2560, 1600, 1, contain, 3}, // 320 x 200 and 640 x 400 would be the mode's
        {2400, 1000, 1, contain, 2}, // 300 x 125 is short of 320 wide
    };
    for (const auto &test : cases) {
        EXPECT_EQ(SmallestCoveringScale(test.width, test.height, test.orientation, test.fit, 8),
                  test.eighths)
            << test.width << " x " << test.height << ", orientation " << int(test.orientation);
    }
}

std::vector<uint8_t> Exif(bool little, uint16_t tag, uint16_t type, uint16_t value) {
    const auto word = [little](uint16_t v) {
        return little ? std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)}
                      : std::vector<uint8_t>{uint8_t(v >> 8), uint8_t(v)};
    };
    std::vector<uint8_t> bytes = {'E', 'x', 'i', 'f', 0, 0};
    const auto add = [&bytes](const std::vector<uint8_t> &more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
    };
    add(little ? std::vector<uint8_t>{'I', 'I'} : std::vector<uint8_t>{'M', 'M'});
    add(word(42));
    add(little ? std::vector<uint8_t>{8, 0, 0, 0} : std::vector<uint8_t>{0, 0, 0, 8});
    add(word(2));
    add(word(0x0100)); // the width first, as cameras write it
    add(word(3));
    add({0, 0, 0, 0, 0, 0, 0, 0}); // (count and value, unread)
    add(word(tag));
    add(word(type));
    add(little ? std::vector<uint8_t>{1, 0, 0, 0} : std::vector<uint8_t>{0, 0, 0, 1});
    add(word(value));
    add({0, 0});
    return bytes;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

TEST(ExifOrientation, ReadFromTheFirstIfd) {
    const struct {
        std::vector<uint8_t> app1;
        uint8_t orientation;
    } cases[] = {
        {Exif(true, 0x0112, 3, 6), 6},
        {Exif(false, 0x0112, 3, 8), 8},
        {Exif(false, 0x0112, 3, 9), 1},         // no such orientation
        {Exif(true, 0x0112, 4, 6), 1},          // not a SHORT
        {Exif(true, 0x0113, 3, 6), 1},          // another tag
        {Cut(Exif(true, 0x0112, 3, 6), 30), 1}, // cut inside the entries
        {{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 0xff, 0xff, 0xff, 0xff},
         1}, // IFD past the end
        {{'J', 'F', 'I', 'F', 0}, 1},
    };
    for (const auto &test : cases) {
        EXPECT_EQ(ExifOrientation(test.app1.data(), test.app1.size()), test.orientation);
    }
}

TEST(TgaHeader, WordsForALayoutThatIsNotTheProgramsOwn) {
    const auto header = [](uint8_t type, uint16_t width, uint16_t height, uint8_t depth,
                           uint8_t descriptor) {
        std::vector<uint8_t> bytes = {0,
                                      0,
                                      type,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      uint8_t(width),
                                      uint8_t(width >> 8),
                                      uint8_t(height),
                                      uint8_t(height >> 8),
                                      depth,
                                      descriptor};
        return bytes;
    };
    const struct {
        std::vector<uint8_t> header;
        std::string words;
    } cases[] = {
        {header(2, 320, 200, 24, 0), ""},
        {header(2, 640, 480, 32, 0x28), "640 x 480, 32-bit, top row first"},
        {header(10, 320, 200, 24, 0), "true colour, run-length coded"},
        {header(3, 320, 200, 8, 0), "8-bit, grey"},
        {header(2, 320, 200, 24, 0x10), "right column first"},
        {header(7, 320, 200, 24, 0), ""}, // no TGA at all: nothing to say
        {header(2, 320, 200, 23, 0), ""},
    };
    for (const auto &test : cases) {
        uint8_t bytes[TgaHeaderBytes];
        std::copy(test.header.begin(), test.header.end(), bytes);
        EXPECT_EQ(UnexpectedTgaHeader(bytes), test.words);
    }
    uint8_t withId[TgaHeaderBytes] = {5, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 64, 1, 200, 0, 8, 0};
    EXPECT_EQ(UnexpectedTgaHeader(withId),
              "8-bit, colour-mapped, with a colour map, an id of 5 bytes before the pixels");
}
// Which headers are the program's own layout, which another TGA's, and which
// no TGA's at all (given as they are).
TEST(TgaLayout, TheProgramsOwnAnotherOrNone) {
    const auto header = [](uint8_t id, uint8_t mapType, uint8_t type, uint8_t mapDepth,
                           uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor) {
        uint8_t bytes[TgaHeaderBytes] = {id, mapType, type, 0, 0, 4, 0, mapDepth, 0, 0, 0, 0};
        bytes[12] = uint8_t(width), bytes[13] = uint8_t(width >> 8);
        bytes[14] = uint8_t(height), bytes[15] = uint8_t(height >> 8);
        bytes[16] = depth, bytes[17] = descriptor;
        return TgaLayoutOf(bytes);
    };
    const TgaLayout own = TgaLayout::ProgramsOwn, other = TgaLayout::Other,
                    none = TgaLayout::NotTga;
    EXPECT_EQ(header(0, 0, 2, 0, 320, 200, 24, 0), own);
    EXPECT_EQ(header(0, 0, 2, 0, 320, 200, 24, 0x08), own);   // alpha bits: no pixel moves
    EXPECT_EQ(header(0, 0, 2, 0, 320, 200, 24, 0x20), other); // top row first
    EXPECT_EQ(header(0, 0, 2, 0, 320, 200, 24, 0x10), other); // right column first
    EXPECT_EQ(header(1, 0, 2, 0, 320, 200, 24, 0), other);    // an id
    EXPECT_EQ(header(0, 1, 2, 24, 320, 200, 24, 0), other);   // a map it does not use
    EXPECT_EQ(header(0, 0, 10, 0, 320, 200, 24, 0), other);   // run-length
    EXPECT_EQ(header(0, 0, 2, 0, 320, 200, 32, 0), other);
    EXPECT_EQ(header(0, 0, 2, 0, 640, 480, 24, 0), other);
    EXPECT_EQ(header(0, 0, 2, 0, 0, 200, 24, 0), other); // empty: refused by the reader
    EXPECT_EQ(header(0, 1, 1, 24, 64, 64, 8, 0), other);
    EXPECT_EQ(header(0, 1, 9, 16, 64, 64, 16, 0), other);
    EXPECT_EQ(header(0, 0, 3, 0, 64, 64, 8, 0), other);
    EXPECT_EQ(header(0, 0, 1, 0, 64, 64, 8, 0), none);     // colour-mapped without a map
    EXPECT_EQ(header(0, 1, 1, 12, 64, 64, 8, 0), none);    // no such entry depth
    EXPECT_EQ(header(0, 2, 2, 0, 64, 64, 24, 0), none);    // no such map type
    EXPECT_EQ(header(0, 0, 3, 0, 64, 64, 24, 0), none);    // no 24-bit grey
    EXPECT_EQ(header(0, 0, 2, 0, 64, 64, 8, 0), none);     // no 8-bit true colour
    EXPECT_EQ(header(0, 0, 4, 0, 64, 64, 24, 0), none);    // no type 4
    EXPECT_EQ(header(0, 0, 2, 0, 64, 64, 24, 0x40), none); // interleaving
    EXPECT_EQ(header(0xa0, 0xa1, 0xa2, 0xa7, 0xadac, 0xafae, 0xb0, 0xb1), none); // junk
}
} // namespace
