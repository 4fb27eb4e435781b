// Draws the sample picture: a steam train under a sky, as a 320 x 200,
// 24-bit, uncompressed TGA stored bottom row first.
//   make_train_tga OUTPUT.tga
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
constexpr int Width = 320;
constexpr int Height = 200;

struct Colour {
    int red, green, blue;
};

// Row after row from the top, at y * Width + x; the shapes have no depth, so whatever is drawn
// later covers what is there.
std::vector<Colour> Canvas(Width *Height);

// Drops points outside the canvas, so shapes may hang over its edge: the smokebox disc, centred on
// column 306 with radius 17, would reach column 323.
void Put(int x, int y, Colour c) {
    if (x >= 0 && x < Width && y >= 0 && y < Height) {
        Canvas[y * Width + x] = c;
    }
}

// x1 and y1 are excluded: rows 158 to 170 fill 158 to 169.
void Box(int x0, int y0, int x1, int y1, Colour c) {
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            Put(x, y, c);
        }
    }
}

// Both ends are included, so radius 7 is 15 pixels across.
void Disc(int cx, int cy, int r, Colour c) {
    for (int y = cy - r; y <= cy + r; y++) {
        for (int x = cx - r; x <= cx + r; x++) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                Put(x, y, c);
            }
        }
    }
}

// t = 0 gives a and t = 1 gives b; t is not limited, and a value above 1 runs on past b.
Colour Mix(Colour a, Colour b, double t) {
    return {static_cast<int>(a.red + (b.red - a.red) * t),
            static_cast<int>(a.green + (b.green - a.green) * t),
            static_cast<int>(a.blue + (b.blue - a.blue) * t)};
}

void DrawSky() {
    const Colour zenith{10, 40, 140}, horizon{200, 220, 255};
    for (int y = 0; y < 120; y++) {
        for (int x = 0; x < Width; x++) {
            Put(x, y, Mix(zenith, horizon, y / 119.0));
        }
    }
    Disc(262, 30, 16, {255, 230, 40}); // the sun
    for (int x = 0; x < Width; x++) {  // far hills, a grey-green ridge
        const int top = 100 + static_cast<int>(8 * std::sin(x / 23.0) + 5 * std::sin(x / 7.0));
        for (int y = top; y < 120; y++) {
            // t passes 1 where the ridge is high: with top at 94, row 119 has t = 1.25 and red 90
            // - 30 * 1.25 = 52, still within a byte.
            Put(x, y, Mix({90, 110, 100}, {60, 120, 60}, (y - top) / 20.0));
        }
    }
}

void DrawGround() {
    for (int y = 120; y < Height; y++) {
        for (int x = 0; x < Width; x++) {
            Put(x, y, Mix({40, 160, 40}, {20, 80, 10}, (y - 120) / 79.0));
        }
    }
    Box(0, 158, Width, 170, {128, 128, 128}); // ballast
    for (int x = 0; x < Width; x += 10) {
        Box(x, 160, x + 6, 168, {100, 60, 30}); // sleepers
    }
    Box(0, 159, Width, 161, {220, 220, 220}); // rails
    Box(0, 165, Width, 167, {220, 220, 220});
    for (int x = 0; x < Width; x++) { // a grey ramp, black to white
        // Multiplying before the integer division keeps the steps: column 160 gives 40800 / 319 =
        // 127, and column 319 exactly 255.
        const int level = x * 255 / (Width - 1);
        Box(x, 186, x + 1, Height, {level, level, level});
    }
}

void DrawWheels(int x0, int x1, int count) {
    for (int i = 0; i < count; i++) {
        // Centres each wheel in one of count equal parts of x0 to x1: two wheels between 8 and 68
        // stand at 23 and 53.
        const int cx = x0 + (x1 - x0) * (2 * i + 1) / (2 * count);
        // Radius 7 around row 152 ends on row 159, the first row of the upper rail.
        Disc(cx, 152, 7, {20, 20, 20});
        Disc(cx, 152, 3, {190, 190, 190});
    }
}

void DrawTrain() {
    const Colour carriages[] = {{0, 60, 220}, {240, 200, 0}, {0, 170, 80}};
    for (int i = 0; i < 3; i++) { // carriages, behind the engine
        // The pitch of 66 is a 60-pixel body plus the 6-pixel coupling, so each coupling ends
        // where the next carriage would begin.
        const int x0 = 8 + i * 66, x1 = x0 + 60;
        Box(x0, 112, x1, 148, carriages[i]);
        Box(x0 - 2, 108, x1 + 2, 113, {70, 70, 70}); // roof
        // A window is drawn only if it ends short of the carriage's end: from x0 = 8 they start at
        // 14, 28, 42 and 56.
        for (int w = x0 + 6; w + 10 < x1; w += 14) {
            Box(w, 118, w + 10, 130, {255, 250, 200});
        }
        DrawWheels(x0, x1, 2);
        Box(x1, 138, x1 + 6, 142, {40, 40, 40}); // coupling
    }
    Box(212, 92, 246, 148, {200, 20, 20});    // cab, reaching into the sky band
    Box(208, 88, 250, 94, {30, 30, 30});      // cab roof
    Box(218, 100, 240, 116, {255, 240, 150}); // cab window
    Box(246, 114, 306, 148, {220, 0, 0});     // boiler
    Disc(306, 131, 17, {160, 0, 0});          // smokebox front
    Box(282, 90, 292, 114, {25, 25, 25});     // chimney
    Box(262, 104, 272, 114, {212, 175, 55});  // dome, brass
    Box(214, 146, 314, 150, {30, 30, 30});    // footplate
    DrawWheels(214, 312, 3);
    // Centre x, centre y and radius of each puff, growing as they rise to the left from the
    // chimney.
    const int puffs[][3] = {{287, 78, 9}, {276, 62, 12}, {258, 46, 14}, {232, 34, 16}};
    for (const auto &p : puffs) { // steam, drifting back into the sky
        Disc(p[0], p[1], p[2], {235, 235, 235});
        Disc(p[0] + 2, p[1] + 2, p[2] / 2, {180, 180, 180});
    }
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_train_tga OUTPUT.tga\n");
        return 2;
    }
    // The train comes last because it overlaps both backgrounds, which fill their rows completely
    // and would paint it over.
    DrawSky();
    DrawGround();
    DrawTrain();

    // Type 2 is uncompressed true colour; the sides go low byte first, 320 as 64 and 1. The last 0
    // leaves the row-order bit clear, which declares the bottom row first.
    std::vector<uint8_t> file = {
        0,           0,  2, 0, 0, 0, 0, 0, 0, 0, 0, 0, Width & 0xFF, Width >> 8, Height & 0xFF,
        Height >> 8, 24, 0};
    for (int y = Height - 1; y >= 0; y--) { // bottom row first
        for (int x = 0; x < Width; x++) {
            const Colour c = Canvas[y * Width + x];
            file.push_back(static_cast<uint8_t>(std::clamp(c.blue, 0, 255)));
            file.push_back(static_cast<uint8_t>(std::clamp(c.green, 0, 255)));
            file.push_back(static_cast<uint8_t>(std::clamp(c.red, 0, 255)));
        }
    }
    FILE *out = std::fopen(argv[1], "wb");
    // The close is tested too, since buffered bytes may reach the disk only then.
    if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
