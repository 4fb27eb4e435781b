// Makes vgaview's icon from the sample picture: the locomotive, a square
// as the picture is seen on a 4:3 screen (its pixels 1.2 times as tall as
// wide), each icon pixel the mean of the picture's area it covers. As a PNG
// for the desktop's icon theme, or as C++ for the window's own icon.
//   make_icon train.tga SIZE OUTPUT.png
//   make_icon train.tga SIZE OUTPUT.cpp
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr int PictureWidth = 320;
constexpr int PictureHeight = 200;
constexpr long PictureBytes = 18 + PictureWidth * PictureHeight * 3;
// The square, in the picture's pixels from its top left: 120 columns are as
// wide on the screen as 100 rows are tall.
constexpr int CropLeft = 200, CropTop = 66, CropWidth = 120, CropHeight = 100;

bool ReadPicture(const char *path, std::vector<unsigned char> *picture) {
    FILE *file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    picture->resize(PictureBytes + 1);
    const size_t read = std::fread(picture->data(), 1, picture->size(), file);
    std::fclose(file);
    return read == PictureBytes;
}

// Channel c (0 red, 1 green, 2 blue) of the picture's pixel x, y from the
// top: the file holds blue, green, red, bottom row first.
double Channel(const std::vector<unsigned char> &picture, int x, int y, int c) {
    const long offset = 18 + (long{PictureHeight - 1 - y} * PictureWidth + x) * 3;
    return picture[static_cast<size_t>(offset + 2 - c)];
}

// How much of picture cell [cell, cell + 1) lies within [from, to).
double Overlap(int cell, double from, double to) {
    const double low = cell > from ? cell : from;
    const double high = cell + 1 < to ? cell + 1 : to;
    return high > low ? high - low : 0;
}

std::vector<unsigned char> Icon(const std::vector<unsigned char> &picture, int size) {
    std::vector<unsigned char> icon(static_cast<size_t>(size * size * 3));
    const double stepX = double{CropWidth} / size, stepY = double{CropHeight} / size;
    for (int row = 0; row < size; row++) {
        const double top = CropTop + row * stepY, bottom = top + stepY;
        for (int column = 0; column < size; column++) {
            const double left = CropLeft + column * stepX, right = left + stepX;
            double sum[3] = {0, 0, 0}, area = 0;
            for (int y = static_cast<int>(top); y < bottom; y++) {
                for (int x = static_cast<int>(left); x < right; x++) {
                    const double weight = Overlap(x, left, right) * Overlap(y, top, bottom);
                    for (int c = 0; c < 3; c++) {
                        sum[c] += weight * Channel(picture, x, y, c);
                    }
                    area += weight;
                }
            }
            for (int c = 0; c < 3; c++) {
                icon[static_cast<size_t>((row * size + column) * 3 + c)] =
                    static_cast<unsigned char>(sum[c] / area + 0.5);
            }
        }
    }
    return icon;
}

// The pixels as linux/window/window_icon.h holds them, 0xAARRGGBB.
bool WriteSource(const char *path, const std::vector<unsigned char> &icon, int size) {
    FILE *file = std::fopen(path, "w");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file,
                 "// Made by tools/make_icon from samples/train.tga.\n"
                 "#include \"linux/window/window_icon.h\"\n\n"
                 "const int WindowIconSize = %d;\n"
                 "const uint32_t WindowIconPixels[] = {\n",
                 size);
    for (size_t pixel = 0; pixel < icon.size() / 3; pixel++) {
        const unsigned char *rgb = &icon[pixel * 3];
        std::fprintf(file, "0xFF%02X%02X%02Xu,%s", rgb[0], rgb[1], rgb[2],
                     pixel % 8 == 7 ? "\n" : " ");
    }
    std::fprintf(file, "};\n");
    return std::fclose(file) == 0;
}
} // namespace

int main(int argc, char **argv) {
    const int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (size < 16 || size > 512) {
        std::fprintf(stderr,
                     "usage: make_icon train.tga SIZE OUTPUT.png|OUTPUT.cpp (SIZE 16 to 512)\n");
        return 1;
    }
    std::vector<unsigned char> picture;
    if (!ReadPicture(argv[1], &picture)) {
        std::fprintf(stderr, "make_icon: %s: not a 320 x 200 24-bit TGA\n", argv[1]);
        return 1;
    }
    const std::vector<unsigned char> icon = Icon(picture, size);
    const std::string output = argv[3];
    if (output.size() > 4 && output.compare(output.size() - 4, 4, ".cpp") == 0) {
        if (!WriteSource(argv[3], icon, size)) {
            std::fprintf(stderr, "make_icon: %s: cannot be written\n", argv[3]);
            return 1;
        }
        return 0;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, argv[3], 0, icon.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "make_icon: %s: %s\n", argv[3], image.message);
        return 1;
    }
    return 0;
}
