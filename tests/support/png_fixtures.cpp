/*
 * Writes a PngFixture to disk with libpng and builds the TGA expected from a picture's RGB rows.
 * The samples go out as they are, so they must already be packed for the fixture's colour type and
 * depth. The TGA comes from the rows alone, independent of any PNG, so a test can compare a
 * converter's output with it byte for byte.
 */
#include "png_fixtures.h"

#include <png.h>
#include <stdio.h>

#include <stdexcept>

#include "picture_fixtures.h"

void WritePngFixture(const std::string &path, const PngFixture &picture) {
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error function given, libpng jumps back here when a later call fails, which is where
    // the file and both structures are released.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        throw std::runtime_error("libpng failed on " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colourType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // An incomplete last triple is left out.
    for (size_t i = 0; i + 2 < picture.palette.size(); i += 3) {
        palette.push_back({picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (!picture.paletteAlpha.empty()) {
        png_set_tRNS(png, info, picture.paletteAlpha.data(),
                     static_cast<int>(picture.paletteAlpha.size()), nullptr);
    }
    png_write_info(png, info);
    // Known only once the header is set: 10 pixels of 1 bit take 2 bytes. samples must hold height
    // times this many.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows;
    for (uint32_t y = 0; y < picture.height; y++) {
        rows.push_back(const_cast<png_bytep>(picture.samples.data() + y * rowBytes));
    }
    // Makes the Adam7 passes itself, so interlaced fixtures also give their samples in plain row
    // order.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}

std::vector<uint8_t> TgaFromRgbRows(const std::vector<uint8_t> &rgb) {
    std::vector<uint8_t> tga(FullPictureBytes, 0);
    tga[2] = 2;
    // Little-endian: 320 is 64 + 1 * 256. The height of 200 fits in one byte, so tga[15] stays 0.
    tga[12] = PictureColumns & 255;
    tga[13] = PictureColumns >> 8;
    tga[14] = PictureRows;
    tga[16] = 24;
    for (size_t row = 0; row < PictureRows; row++) {
        // Row 0 of the file is the bottom one, rgb's row 199. The loop below swaps red and blue,
        // as TGA stores blue first.
        const uint8_t *from = rgb.data() + (PictureRows - 1 - row) * PictureRowBytes;
        uint8_t *to = tga.data() + PictureHeaderBytes + row * PictureRowBytes;
        for (size_t x = 0; x < PictureColumns; x++) {
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return tga;
}
