/*
 * Brings screen captures from two sources into one form, so that a test can compare them value by
 * value. A PNG has its palette turned back into 6-bit levels, while a rig capture already holds
 * such levels and is only cut into pixels and DAC. Text screens become plain lines instead. Each
 * reader checks the size of its input before it indexes, and throws std::runtime_error when it
 * does not fit.
 */
#include "screen_files.h"

#include <png.h>
#include <stdio.h>

#include <stdexcept>

namespace {
struct PngFile {
    FILE *file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        // libpng accepts a null png here, so this also serves when the open or the creation
        // failed.
        png_destroy_read_struct(&png, &info, nullptr);
        if (file != nullptr) {
            fclose(file);
        }
    }
};

// Inverts the rounded scaling by trying all 64 levels: level 32 gives (8160 + 31) / 63 = 130, so
// 130 returns 32. Values between the steps, such as 1 to 3, throw.
uint8_t LevelFrom8Bit(uint8_t value) {
    for (uint8_t level = 0; level < 64; level++) {
        if ((level * 255 + 31) / 63 == value) {
            return level;
        }
    }
    throw std::runtime_error("palette value " + std::to_string(value) + " is no DAC level");
}
} // namespace

GraphicsScreen ReadScreenPng(const std::string &path) {
    PngFile in;
    in.file = fopen(path.c_str(), "rb");
    if (in.file == nullptr) {
        throw std::runtime_error("cannot open " + path);
    }
    in.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    in.info = in.png != nullptr ? png_create_info_struct(in.png) : nullptr;
    // libpng reports later errors by jumping back here with a nonzero value; the throw then lets
    // the destructor of in free everything.
    if (in.info == nullptr || setjmp(png_jmpbuf(in.png)) != 0) {
        throw std::runtime_error("cannot read the PNG " + path);
    }
    png_init_io(in.png, in.file);
    png_read_png(in.png, in.info, PNG_TRANSFORM_IDENTITY, nullptr);
    if (png_get_image_width(in.png, in.info) != 320 ||
        png_get_image_height(in.png, in.info) != 200 ||
        png_get_color_type(in.png, in.info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(in.png, in.info) != 8) {
        throw std::runtime_error(path + " is not an 8-bit indexed 320 x 200 PNG");
    }
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(in.png, in.info, &palette, &entries) == 0 || entries != 256) {
        throw std::runtime_error(path + " has no palette of 256 entries");
    }
    GraphicsScreen screen;
    png_bytepp rows = png_get_rows(in.png, in.info);
    for (int y = 0; y < 200; y++) {
        screen.pixels.insert(screen.pixels.end(), rows[y], rows[y] + 320);
    }
    for (int entry = 0; entry < 256; entry++) {
        screen.dac.push_back(LevelFrom8Bit(palette[entry].red));
        screen.dac.push_back(LevelFrom8Bit(palette[entry].green));
        screen.dac.push_back(LevelFrom8Bit(palette[entry].blue));
    }
    return screen;
}

GraphicsScreen GraphicsScreenFromRig(const std::vector<uint8_t> &bytes, size_t offset) {
    // The size must match exactly, since the DAC below runs to the end of the bytes.
    if (bytes.size() != offset + DisplayBytes + DacBytes) {
        throw std::runtime_error("a rig capture of " + std::to_string(bytes.size()) +
                                 " bytes holds no graphics screen at " + std::to_string(offset));
    }
    const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    return {{start, start + DisplayBytes}, {start + DisplayBytes, bytes.end()}};
}

std::string TextFromScreenBytes(const std::vector<uint8_t> &bytes, size_t offset) {
    if (bytes.size() != offset + TextScreenBytes) {
        throw std::runtime_error("a rig capture of " + std::to_string(bytes.size()) +
                                 " bytes holds no text screen at " + std::to_string(offset));
    }
    std::string text;
    size_t keep = 0;
    for (size_t row = 0; row < 25; row++) {
        size_t end = 80;
        // Cells are two bytes, character first; only the character decides whether a cell is
        // blank.
        while (end > 0 && bytes[offset + (row * 80 + end - 1) * 2] == ' ') {
            end--;
        }
        for (size_t column = 0; column < end; column++) {
            text += static_cast<char>(bytes[offset + (row * 80 + column) * 2]);
        }
        if (end > 0) {
            // Counts the newline added below. Rows "A", "" and "B" give 2, 2, then 5, so the inner
            // empty row stays; an all-blank screen keeps 0.
            keep = text.size() + 1;
        }
        text += '\n';
    }
    text.resize(keep);
    return text;
}
