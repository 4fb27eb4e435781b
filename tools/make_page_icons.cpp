// The web page's app icons, drawn from the sample picture: its right-hand
// square, where the engine is, scaled by area averaging to each size asked
// for and written as FOLDER/icon-SIZE.png.
//   make_page_icons PICTURE.tga FOLDER SIZE...
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// An uncompressed 24-bit TGA as rows of RGB, top row first.
struct Picture {
    // Sides in pixels; rgb holds width * height * 3 bytes without row padding.
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

constexpr int TgaHeaderBytes = 18;
constexpr int TgaTrueColour = 2;
// Bit 5 of the header's last byte: set when the first stored row is the top one.
constexpr int TopRowFirst = 0x20;

bool ReadTga(const char *path, Picture &picture) {
    std::FILE *in = std::fopen(path, "rb");
    if (in == nullptr) {
        return false;
    }
    uint8_t header[TgaHeaderBytes];
    // An image ID or a colour map would sit between header and pixels, so both must be absent for
    // the pixels to start at byte 18. The && chain stops at a short read, before header bytes that
    // were not filled are looked at.
    bool read = std::fread(header, 1, sizeof header, in) == sizeof header && header[0] == 0 &&
                header[1] == 0 && header[2] == TgaTrueColour && header[16] == 24;
    if (read) {
        picture.width = header[12] | header[13] << 8;
        picture.height = header[14] | header[15] << 8;
        size_t bytes = size_t(picture.width) * size_t(picture.height) * 3;
        std::vector<uint8_t> bgr(bytes);
        read = std::fread(bgr.data(), 1, bytes, in) == bytes;
        picture.rgb.resize(bytes);
        for (int y = 0; read && y < picture.height; y++) {
            // In a 200-row file stored bottom row first, output row 0 comes from stored row 199.
            int row = (header[17] & TopRowFirst) != 0 ? y : picture.height - 1 - y;
            for (int x = 0; x < picture.width; x++) {
                const uint8_t *from = &bgr[(size_t(row) * size_t(picture.width) + size_t(x)) * 3];
                uint8_t *to = &picture.rgb[(size_t(y) * size_t(picture.width) + size_t(x)) * 3];
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
    }
    std::fclose(in);
    return read;
}

// How much of each source pixel (of count, from first) one output pixel of
// size covers, so that the weights of a pixel sum to one.
struct Span {
    int first;
    std::vector<double> weights;
};

// Splits sourceCount pixels into size equal stretches. With 200 pixels and size 192 a stretch is
// 1.0417 wide, so the first takes pixel 0 with weight 0.96 and pixel 1 with 0.04. With size 400 a
// stretch is half a pixel and has a single weight of 1.
std::vector<Span> Spans(int sourceStart, int sourceCount, int size) {
    std::vector<Span> spans(size_t(size), Span{});
    double step = double(sourceCount) / size;
    for (int out = 0; out < size; out++) {
        double from = out * step, to = (out + 1) * step;
        Span &span = spans[size_t(out)];
        span.first = sourceStart + int(from);
        // The second bound keeps a last stretch whose end rounds just above sourceCount from
        // taking in a pixel beyond the square.
        for (int pixel = int(from); pixel < to && pixel < sourceCount; pixel++) {
            double covered = (pixel + 1 < to ? pixel + 1 : to) - (pixel > from ? pixel : from);
            span.weights.push_back(covered / step);
        }
    }
    return spans;
}

bool WriteIcon(const Picture &picture, int size, const std::string &path) {
    // The largest square that fits, against the right edge and centred in height: a 320 x 200
    // picture gives columns 120 to 319 and all 200 rows.
    int side = picture.width < picture.height ? picture.width : picture.height;
    std::vector<Span> across = Spans(picture.width - side, side, size);
    std::vector<Span> down = Spans((picture.height - side) / 2, side, size);
    std::vector<uint8_t> icon(size_t(size) * size_t(size) * 3);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            for (int channel = 0; channel < 3; channel++) {
                double sum = 0;
                const Span &row = down[size_t(y)], &column = across[size_t(x)];
                for (size_t dy = 0; dy < row.weights.size(); dy++) {
                    for (size_t dx = 0; dx < column.weights.size(); dx++) {
                        size_t at = (size_t(row.first) + dy) * size_t(picture.width) +
                                    size_t(column.first) + dx;
                        // The product is the share of the icon pixel's area that this source pixel
                        // covers; the shares sum to one, so no division follows.
                        sum += row.weights[dy] * column.weights[dx] *
                               picture.rgb[at * 3 + size_t(channel)];
                    }
                }
                // Adding 0.5 makes the cast round to nearest: 99.6 becomes 100.
                icon[(size_t(y) * size_t(size) + size_t(x)) * 3 + size_t(channel)] =
                    uint8_t(sum + 0.5 > 255 ? 255 : sum + 0.5);
            }
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are packed without padding, as they are in
    // icon.
    return png_image_write_to_file(&image, path.c_str(), 0, icon.data(), 0, nullptr) != 0;
}
} // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_page_icons PICTURE.tga FOLDER SIZE...\n");
        return 2;
    }
    Picture picture;
    // A zero side passes ReadTga, since reading no bytes succeeds, but its spans would have no
    // weights, so it is refused here.
    if (!ReadTga(argv[1], picture) || picture.width == 0 || picture.height == 0) {
        std::fprintf(stderr, "make_page_icons: %s: not an uncompressed 24-bit TGA\n", argv[1]);
        return 1;
    }
    for (int arg = 3; arg < argc; arg++) {
        int size = std::atoi(argv[arg]);
        std::string path = std::string(argv[2]) + "/icon-" + argv[arg] + ".png";
        // atoi gives 0 for text that is no number. The first failure ends the run; icons already
        // written stay.
        if (size <= 0 || !WriteIcon(picture, size, path)) {
            std::fprintf(stderr, "make_page_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
