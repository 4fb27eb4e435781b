// The pixel modes' encoders, with no terminal: what they write is decoded
// here (sixel by a small decoder of the test's own, kitty by base64 and
// zlib) and held to the screen's pixels and the DAC, for the whole picture
// and for a part drawn again; and where the picture goes in the terminal.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

#include "linux/terminal/kitty_encoder.h"
#include "linux/terminal/pixel_layout.h"
#include "linux/terminal/sixel_encoder.h"
#include "screen/dac_levels.h"

namespace {
const int Unpainted = -1;

// A canvas of the size of the pixel image, each pixel a register (sixel) or
// 0xRRGGBB (kitty), Unpainted where nothing was drawn.
struct Canvas {
    int width;
    int height;
    std::vector<int> pixels;
};

Canvas BlankCanvas(int width, int height) {
    return {width, height, std::vector<int>(static_cast<size_t>(width * height), Unpainted)};
}

int ReadNumber(const std::string &text, size_t *at) {
    int value = 0;
    while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') {
        value = value * 10 + (text[(*at)++] - '0');
    }
    return value;
}

// Decodes one sixel image drawn with its top left at (x, y): each painted
// pixel gets its register; the registers' levels go into `percents`.
// Fails the test on anything out of the image's bounds or its declared size.
void DecodeSixel(const std::string &bytes, int x, int y, Canvas *canvas,
                 std::map<int, std::vector<int>> *percents) {
    ASSERT_EQ(bytes.compare(0, 9, "\x1bP9;1;0q\""), 0) << "no sixel start with background kept";
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\x1b\\");
    size_t at = 9;
    std::vector<int> raster;
    while (at < bytes.size() && bytes[at] != '#') {
        raster.push_back(ReadNumber(bytes, &at));
        if (bytes[at] == ';') {
            at++;
        }
    }
    ASSERT_EQ(raster.size(), 4U);
    const int width = raster[2], height = raster[3];
    int column = 0, band = 0, colour = -1;
    while (at < bytes.size() - 2) {
        const char c = bytes[at];
        if (c == '#') {
            at++;
            colour = ReadNumber(bytes, &at);
            if (bytes[at] == ';') {
                std::vector<int> levels;
                while (bytes[at] == ';') {
                    at++;
                    levels.push_back(ReadNumber(bytes, &at));
                }
                ASSERT_EQ(levels.size(), 4U);
                ASSERT_EQ(levels[0], 2) << "not RGB";
                (*percents)[colour] = {levels[1], levels[2], levels[3]};
            }
            continue;
        }
        at++;
        int repeat = 1;
        char sixel = c;
        if (c == '!') {
            repeat = ReadNumber(bytes, &at);
            sixel = bytes[at++];
        } else if (c == '$') {
            column = 0;
            continue;
        } else if (c == '-') {
            column = 0;
            band++;
            continue;
        }
        ASSERT_GE(sixel, '?');
        ASSERT_LE(sixel, '~');
        ASSERT_GE(colour, 0) << "data before a colour";
        // Registers start as the terminal's own: each used is defined here.
        ASSERT_EQ(percents->count(colour), 1U) << "register " << colour << " never defined";
        for (int n = 0; n < repeat; n++, column++) {
            for (int bit = 0; bit < 6; bit++) {
                if (((sixel - '?') >> bit & 1) == 0) {
                    continue;
                }
                const int line = band * 6 + bit;
                ASSERT_LT(column, width);
                ASSERT_LT(line, height) << "a pixel below the image";
                ASSERT_LT(x + column, canvas->width);
                ASSERT_LT(y + line, canvas->height);
                canvas->pixels[static_cast<size_t>((y + line) * canvas->width + x + column)] =
                    colour;
            }
        }
    }
}

std::vector<uint8_t> Base64Decode(const std::string &text) {
    std::vector<uint8_t> bytes;
    uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const char *digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const char *found = c != 0 ? strchr(digits, c) : nullptr;
        if (found == nullptr) {
            continue; // '=' padding
        }
        group = group << 6 | static_cast<uint32_t>(found - digits);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(group >> bits));
        }
    }
    return bytes;
}

// Decodes kitty graphics commands: a=T paints the whole canvas, a=f the
// area it names, both from zlib-compressed RGB.
void DecodeKitty(const std::string &bytes, Canvas *canvas) {
    size_t at = 0;
    std::map<std::string, std::string> control;
    std::vector<uint8_t> packed;
    while (at < bytes.size()) {
        ASSERT_EQ(bytes.compare(at, 3, "\x1b_G"), 0) << "not a kitty command at " << at;
        const size_t semicolon = bytes.find(';', at);
        const size_t end = bytes.find("\x1b\\", at);
        ASSERT_NE(end, std::string::npos);
        ASSERT_LT(semicolon, end);
        ASSERT_LE(end - semicolon - 1, 4096U) << "a piece longer than 4096";
        std::map<std::string, std::string> keys;
        std::string pairs = bytes.substr(at + 3, semicolon - at - 3);
        size_t from = 0;
        while (from < pairs.size()) {
            size_t comma = pairs.find(',', from);
            comma = comma == std::string::npos ? pairs.size() : comma;
            const std::string pair = pairs.substr(from, comma - from);
            keys[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
            from = comma + 1;
        }
        if (control.empty()) {
            control = keys;
        } else if (control["a"] == "f") {
            EXPECT_EQ(keys["a"], "f") << "kitty 0.26 wants a=f on every piece of an edit";
        }
        // kitty decodes each piece's base64 on its own.
        const std::string piece = bytes.substr(semicolon + 1, end - semicolon - 1);
        const std::vector<uint8_t> decoded = Base64Decode(piece);
        packed.insert(packed.end(), decoded.begin(), decoded.end());
        at = end + 2;
        if (keys["m"] == "1") {
            ASSERT_EQ(piece.size() % 4, 0U) << "a piece not of whole base64 groups";
            continue;
        }
        ASSERT_EQ(control["f"], "24");
        ASSERT_EQ(control["o"], "z");
        ASSERT_EQ(control["i"], "1");
        const int width = atoi(control["s"].c_str()), height = atoi(control["v"].c_str());
        const int x = atoi(control["x"].c_str()), y = atoi(control["y"].c_str());
        if (control["a"] == "T") {
            ASSERT_EQ(width, canvas->width);
            ASSERT_EQ(height, canvas->height);
            ASSERT_EQ(control["C"], "1") << "the cursor moved";
        } else {
            ASSERT_EQ(control["a"], "f");
            ASSERT_EQ(control["r"], "1");
            ASSERT_LE(x + width, canvas->width);
            ASSERT_LE(y + height, canvas->height);
        }
        std::vector<uint8_t> rgb(static_cast<size_t>(width * height * 3));
        uLongf size = static_cast<uLongf>(rgb.size());
        ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())),
                  Z_OK);
        ASSERT_EQ(size, rgb.size());
        for (int line = 0; line < height; line++) {
            for (int column = 0; column < width; column++) {
                const uint8_t *pixel = &rgb[static_cast<size_t>((line * width + column) * 3)];
                canvas->pixels[static_cast<size_t>((y + line) * canvas->width + x + column)] =
                    pixel[0] << 16 | pixel[1] << 8 | pixel[2];
            }
        }
        control.clear();
        packed.clear();
    }
}

// A test card: patches of 40 x 25 in 64 entries, a line of entries 0 to 159, and a DAC
// of uneven levels.
struct Screen {
    uint8_t memory[65536];
    uint8_t palette[256][3];
};

Screen TestCard() {
    Screen screen = {};
    for (int y = 0; y < DisplayHeight; y++) {
        for (int x = 0; x < DisplayWidth; x++) {
            screen.memory[y * DisplayWidth + x] = y == 100
                                                      ? static_cast<uint8_t>(x / 2)
                                                      : static_cast<uint8_t>((y / 25) * 8 + x / 40);
        }
    }
    for (int entry = 0; entry < 256; entry++) {
        screen.palette[entry][0] = static_cast<uint8_t>(entry * 7 % 64);
        screen.palette[entry][1] = static_cast<uint8_t>(63 - entry % 64);
        screen.palette[entry][2] = static_cast<uint8_t>(entry / 4);
    }
    return screen;
}

const PixelLayout Xterm = LayOutPixels(80, 30, 10, 20, 0, 0);

TEST(PixelLayout, LargestFourByThreeAboveTheLastRowOnCells) {
    struct Case {
        int columns, rows, cellWidth, cellHeight, maxWidth, maxHeight;
        int imageWidth, imageHeight, x, y, width, height;
    };
    const Case cases[] = {
        // xterm as a VT340 in DejaVu Sans Mono 12: 640 x 480 would fill 69 %.
        {80, 30, 10, 20, 0, 0, 800, 580, 10, 0, 773, 579},
        {80, 30, 6, 13, 0, 0, 480, 377, 0, 0, 480, 360},         // in its own font, 6 x 13
        {80, 30, 9, 18, 0, 0, 720, 522, 9, 0, 696, 522},         // kitty
        {80, 30, 10, 20, 480, 390, 480, 380, 0, 0, 480, 360},    // its largest sixel said
        {100, 40, 10, 20, 0, 0, 1000, 780, 20, 20, 960, 720},    // 3 times: 92 % of 1000 x 750
        {40, 12, 8, 16, 0, 0, 320, 176, 40, 0, 234, 175},        // smaller than 320 x 240
        {200, 60, 10, 20, 0, 0, 2000, 1180, 210, 0, 1573, 1179}, // a big one
    };
    for (const Case &c : cases) {
        const PixelLayout layout =
            LayOutPixels(c.columns, c.rows, c.cellWidth, c.cellHeight, c.maxWidth, c.maxHeight);
        EXPECT_EQ(layout.imageWidth, c.imageWidth) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.imageHeight, c.imageHeight) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.picture.x, c.x) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.picture.y, c.y) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.picture.width, c.width) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.picture.height, c.height) << c.columns << "x" << c.rows;
    }
}

// Along a line of the image (DAC entries): the bars in entry 0, then the
// picture's `count` screen pixels in order, pixel k as entry k % 255 + 1,
// each `scale` or `scale` + 1 times, the longer ones spread evenly; then
// the bars again.
void ExpectEvenSpread(const std::vector<uint8_t> &line, int start, int length, int count,
                      const char *what) {
    const int scale = length / count;
    const int extra = length - scale * count;
    int at = 0, longer = 0;
    for (; at < start; at++) {
        ASSERT_EQ(line[static_cast<size_t>(at)], 0) << what << ": bar at " << at;
    }
    for (int pixel = 0; pixel < count; pixel++) {
        int run = 0;
        while (at < start + length && line[static_cast<size_t>(at)] == pixel % 255 + 1) {
            at++;
            run++;
        }
        ASSERT_TRUE(run == scale || run == scale + 1)
            << what << ": pixel " << pixel << " " << run << " times, not " << scale;
        longer += run > scale;
        // As many of the longer ones so far as their share of the way.
        ASSERT_LE(abs(longer * count - extra * (pixel + 1)), count)
            << what << ": unevenly spread by pixel " << pixel;
    }
    ASSERT_EQ(at, start + length) << what;
    for (; at < static_cast<int>(line.size()); at++) {
        ASSERT_EQ(line[static_cast<size_t>(at)], 0) << what << ": bar at " << at;
    }
}

TEST(PixelLayout, EachScreenPixelExactEvenlySpreadAndBarsInEntryZero) {
    const struct {
        const char *what;
        PixelLayout layout;
    } cases[] = {
        {"xterm, 2.4 times", Xterm},
        {"xterm in its own font, 1.5 times", LayOutPixels(80, 30, 6, 13, 0, 0)},
        {"3 times", LayOutPixels(100, 40, 10, 20, 0, 0)},
    };
    // Each pixel by its column, or by its line: k as k % 255 + 1, 0 the bars'.
    static uint8_t columns[65536], lines[65536];
    for (int y = 0; y < DisplayHeight; y++) {
        for (int x = 0; x < DisplayWidth; x++) {
            columns[y * DisplayWidth + x] = static_cast<uint8_t>(x % 255 + 1);
            lines[y * DisplayWidth + x] = static_cast<uint8_t>(y % 255 + 1);
        }
    }
    for (const auto &c : cases) {
        const PixelLayout &layout = c.layout;
        const ScreenArea &picture = layout.picture;
        const size_t width = static_cast<size_t>(layout.imageWidth);
        std::vector<uint8_t> image;
        DrawPixelImage(columns, layout, &image);
        ASSERT_EQ(image.size(), width * static_cast<size_t>(layout.imageHeight));
        for (int y = 0; y < layout.imageHeight; y++) {
            const std::vector<uint8_t> line(image.begin() + static_cast<long>(y * width),
                                            image.begin() + static_cast<long>((y + 1) * width));
            if (y >= picture.y && y < picture.y + picture.height) {
                ASSERT_NO_FATAL_FAILURE(
                    ExpectEvenSpread(line, picture.x, picture.width, DisplayWidth, c.what));
            } else {
                ASSERT_EQ(line, std::vector<uint8_t>(width, 0)) << c.what << ": bar line " << y;
            }
        }
        DrawPixelImage(lines, layout, &image);
        for (int x = picture.x; x < picture.x + picture.width; x += 37) {
            std::vector<uint8_t> column(static_cast<size_t>(layout.imageHeight));
            for (int y = 0; y < layout.imageHeight; y++) {
                column[static_cast<size_t>(y)] =
                    image[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
            }
            ASSERT_NO_FATAL_FAILURE(
                ExpectEvenSpread(column, picture.y, picture.height, DisplayHeight, c.what));
        }
    }
}

TEST(PixelLayout, ChangedCellsHoldWhatChangedAndWhatARedefinedColourShows) {
    Screen screen = TestCard();
    std::vector<uint8_t> before;
    DrawPixelImage(screen.memory, Xterm, &before);
    uint8_t paletteBefore[256][3];
    memcpy(paletteBefore, screen.palette, sizeof paletteBefore);
    struct Case {
        const char *what;
        int screenX, screenY;           // a pixel changed to entry 255, or -1
        int entry;                      // an entry redefined, or -1
        int imageX, imageY, imageWidth; // image pixels of a line changed, or -1
        bool changed;
        ScreenArea area;
    };
    const Case cases[] = {
        {"nothing", -1, -1, -1, -1, -1, 0, false, {}},
        // Screen pixel (0, 0) is image (10..11, 0..2): the cell at (10, 0).
        {"one pixel", 0, 0, -1, -1, -1, 0, true, {10, 0, 10, 20}},
        // (319, 199): image (781..782, 576..578), in the cell at (780, 560).
        {"the last pixel", 319, 199, -1, -1, -1, 0, true, {780, 560, 10, 20}},
        // Entry 0 is the bars' too: all of the image.
        {"a colour the bars show", -1, -1, 0, -1, -1, 0, true, {0, 0, 800, 580}},
        {"a colour nothing shows", -1, -1, 250, -1, -1, 0, false, {}},
        {"the last pixel a cell's first column", -1, -1, -1, 85, 41, 6, true, {80, 40, 20, 20}},
        {"a cell's first column alone", -1, -1, -1, 90, 59, 1, true, {90, 40, 10, 20}},
        {"a cell's last column alone", -1, -1, -1, 89, 60, 1, true, {80, 60, 10, 20}},
    };
    for (const Case &c : cases) {
        Screen after = screen;
        if (c.screenX >= 0) {
            after.memory[c.screenY * 320 + c.screenX] = 255;
        }
        if (c.entry >= 0) {
            after.palette[c.entry][0] ^= 1;
        }
        std::vector<uint8_t> now;
        DrawPixelImage(after.memory, Xterm, &now);
        for (int x = c.imageX; x >= 0 && x < c.imageX + c.imageWidth; x++) {
            now[static_cast<size_t>(c.imageY * Xterm.imageWidth + x)] ^= 1;
        }
        ScreenArea area = {};
        EXPECT_EQ(ChangedCells(before, paletteBefore, now, after.palette, Xterm, &area), c.changed)
            << c.what;
        if (c.changed) {
            EXPECT_EQ(area.x, c.area.x) << c.what;
            EXPECT_EQ(area.y, c.area.y) << c.what;
            EXPECT_EQ(area.width, c.area.width) << c.what;
            EXPECT_EQ(area.height, c.area.height) << c.what;
        }
    }
}

TEST(SixelEncoder, PercentRoundsBackToTheLevel) {
    for (int level = 0; level < 64; level++) {
        const int percent = SixelPercent(static_cast<uint8_t>(level));
        EXPECT_EQ((percent * 63 + 50) / 100, level);
        EXPECT_LE(percent, 100);
    }
}

// Every pixel of `area` as in the image, every other one left alone.
void ExpectDrawn(const Canvas &canvas, const std::vector<uint8_t> &image, const ScreenArea &area,
                 const Screen &screen, bool rgb) {
    int wrong = 0;
    for (int y = 0; y < canvas.height; y++) {
        for (int x = 0; x < canvas.width; x++) {
            const bool inside =
                x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
            const uint8_t entry = image[static_cast<size_t>(y * canvas.width + x)];
            int expected = Unpainted;
            if (inside) {
                const uint8_t *levels = screen.palette[entry];
                expected = rgb ? DacLevelTo8Bit(levels[0]) << 16 | DacLevelTo8Bit(levels[1]) << 8 |
                                     DacLevelTo8Bit(levels[2])
                               : entry;
            }
            wrong += canvas.pixels[static_cast<size_t>(y * canvas.width + x)] != expected;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels wrong of the " << area.width << " x " << area.height << " at "
                        << area.x << "," << area.y;
}

// Every one of the 256 entries, in diagonal stripes.
Screen EveryEntryCard() {
    Screen screen = TestCard();
    for (int y = 0; y < DisplayHeight; y++) {
        for (int x = 0; x < DisplayWidth; x++) {
            screen.memory[y * DisplayWidth + x] = static_cast<uint8_t>(x + y);
        }
    }
    return screen;
}

TEST(SixelEncoder, DecodesToThePictureAndItsDac) {
    struct Case {
        const char *what;
        Screen screen;
        ScreenArea area;
    };
    // The whole image; a part of whole cells whose last band is cut short
    // (50 lines), which must leave what is below it alone; all 256 entries.
    const Case cases[] = {
        {"the card", TestCard(), {0, 0, 800, 580}},
        {"a part, its last band short", TestCard(), {80, 40, 200, 50}},
        {"the bottom right cells", TestCard(), {700, 560, 100, 20}},
        {"every entry", EveryEntryCard(), {0, 0, 800, 580}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Screen &screen = c.screen;
        const ScreenArea &area = c.area;
        std::vector<uint8_t> image;
        DrawPixelImage(screen.memory, Xterm, &image);
        std::string bytes;
        EncodeSixel(image.data(), 800, area, screen.palette, &bytes);
        Canvas canvas = BlankCanvas(800, 580);
        std::map<int, std::vector<int>> percents;
        DecodeSixel(bytes, area.x, area.y, &canvas, &percents);
        ExpectDrawn(canvas, image, area, screen, false);
        for (const auto &[entry, levels] : percents) {
            for (int channel = 0; channel < 3; channel++) {
                EXPECT_EQ((levels[static_cast<size_t>(channel)] * 63 + 50) / 100,
                          screen.palette[entry][channel])
                    << "register " << entry;
            }
        }
    }
}

TEST(KittyEncoder, DecodesToThePictureAndThenAnEdit) {
    Screen screen = TestCard();
    std::vector<uint8_t> image;
    DrawPixelImage(screen.memory, Xterm, &image);
    std::string bytes;
    EncodeKittyImage(image.data(), 800, {0, 0, 800, 580}, 1, screen.palette, &bytes);
    EXPECT_LT(bytes.size(), 800U * 580U * 3 / 20) << "not compressed";
    Canvas canvas = BlankCanvas(800, 580);
    DecodeKitty(bytes, &canvas);
    ExpectDrawn(canvas, image, {0, 0, 800, 580}, screen, true);

    // Part of the screen drawn anew, in other colours: only that part is sent.
    for (int y = 0; y < 40; y++) {
        for (int x = 0; x < 50; x++) {
            screen.memory[(y + 10) * 320 + x + 20] = 200;
        }
    }
    screen.palette[200][0] = 63;
    std::vector<uint8_t> after;
    DrawPixelImage(screen.memory, Xterm, &after);
    const ScreenArea area = {80, 40, 200, 140};
    bytes.clear();
    EncodeKittyEdit(after.data(), 800, area, screen.palette, &bytes);
    Canvas edit = BlankCanvas(800, 580);
    DecodeKitty(bytes, &edit);
    ExpectDrawn(edit, after, area, screen, true);
}
} // namespace
