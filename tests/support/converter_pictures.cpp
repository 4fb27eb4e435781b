/*
 * Makes the pictures a converter is tested with, as PNG fixtures in memory or JPEG files written
 * through libjpeg. The exact cases pair each PNG with the 320 x 200 RGB bytes it must become, both
 * computed from the same colour formulas, so no scaler is needed to know the answer. Pattern
 * changes sharply from pixel to pixel and shows any misplaced one; Smooth changes slowly, so that
 * scaling and JPEG's loss move its colours little. StartJpeg and EndJpeg frame both JPEG writers,
 * which set their own options in between.
 */
#include "converter_pictures.h"

#include <stdio.h>

#include <jpeglib.h>

#include <algorithm>
#include <stdexcept>

#include "picture_fixtures.h"

// Each channel wraps at 256 and depends on both x and y, so a shift, a swapped axis or swapped
// channels changes the result. At (10, 20) the colour is 90, 65, 30.
void Pattern(uint32_t x, uint32_t y, uint8_t *rgb) {
    rgb[0] = static_cast<uint8_t>(x * 7 + y);
    rgb[1] = static_cast<uint8_t>(y * 3 + x / 2);
    rgb[2] = static_cast<uint8_t>(x ^ y);
}

namespace {
// 320 x 200 RGB rows, top first, from colour(x, y).
template <typename Colour> std::vector<uint8_t> Expected(Colour colour) {
    std::vector<uint8_t> rgb(PictureRows * PictureRowBytes);
    for (uint32_t y = 0; y < PictureRows; y++) {
        for (uint32_t x = 0; x < PictureColumns; x++) {
            colour(x, y, &rgb[y * PictureRowBytes + x * 3]);
        }
    }
    return rgb;
}

// An 8-bit RGB or RGBA picture from colour(x, y, pixel).
template <typename Colour>
PngFixture Picture(uint32_t width, uint32_t height, int channels, Colour colour) {
    PngFixture png;
    png.width = width;
    png.height = height;
    png.colourType = channels == 4 ? 6 : 2;
    // size_t comes first in the product, so that the byte count is not computed in 32 bits.
    png.samples.resize(size_t(width) * height * channels);
    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            colour(x, y, &png.samples[(size_t(y) * width + x) * channels]);
        }
    }
    return png;
}

} // namespace

PngFixture PatternPng(uint32_t width, uint32_t height) {
    return Picture(width, height, 3, [](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x, y, p); });
}

std::vector<ExactCase> ExactPictureCases() {
    std::vector<ExactCase> cases;
    const auto pattern = [](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x, y, p); };
    cases.push_back({"320x200.png", Picture(320, 200, 3, pattern), Expected(pattern)});
    // Each 2 x 2 block has one colour, so its average is that colour exactly and the plain pattern
    // is expected.
    cases.push_back(
        {"blocks-640x400.png",
         Picture(640, 400, 3, [](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x / 2, y / 2, p); }),
         Expected(pattern)});
    // Square pixels: each shown pixel covers 5 x 6 of them, flat blocks.
    const auto blocks = [](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x / 5, y / 6, p); };
    // 2000 x 1200 in blocks of 5 x 6 makes 400 x 200 shown pixels. The 80 columns too many are cut
    // equally, so the first one shown is column 40.
    const std::vector<uint8_t> cutSides =
        Expected([](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x + 40, y, p); });
    cases.push_back({"wide-2000x1200.png", Picture(2000, 1200, 3, blocks), cutSides});
    // Interlacing changes only the order of the samples in the file, so the expected pixels are
    // the same.
    PngFixture interlaced = Picture(2000, 1200, 3, blocks);
    interlaced.interlaced = true;
    cases.push_back({"interlaced-2000x1200.png", interlaced, cutSides});
    // Here the blocks make 320 x 250: 50 rows too many, 25 of them cut at the top.
    cases.push_back({"tall-1600x1500.png", Picture(1600, 1500, 3, blocks),
                     Expected([](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x, y + 25, p); })});

    PngFixture grey = Picture(320, 200, 3, pattern); // then the red of the pattern alone
    grey.colourType = 0;
    // Packing in place works because the sample read, i * 3, is never behind the one written. The
    // size is cut only afterwards, as the loop's bound depends on it.
    for (size_t i = 0; i < grey.samples.size() / 3; i++) {
        grey.samples[i] = grey.samples[i * 3];
    }
    grey.samples.resize(grey.samples.size() / 3);
    cases.push_back({"grey.png", grey, Expected([](uint32_t x, uint32_t y, uint8_t *p) {
                         Pattern(x, y, p);
                         p[1] = p[2] = p[0];
                     })});

    PngFixture palette;
    palette.width = 320;
    palette.height = 200;
    palette.colourType = 3;
    // Used for the file's palette and for the expected pixels alike, so the two cannot differ.
    // Entry 100 is 100, 155, 44, the last being 300 wrapped at 256.
    const auto entry = [](uint32_t i, uint8_t *p) {
        p[0] = static_cast<uint8_t>(i);
        p[1] = static_cast<uint8_t>(255 - i);
        p[2] = static_cast<uint8_t>(i * 3);
    };
    for (uint32_t i = 0; i < 256; i++) {
        uint8_t rgb[3];
        entry(i, rgb);
        palette.palette.insert(palette.palette.end(), rgb, rgb + 3);
    }
    for (uint32_t y = 0; y < 200; y++) {
        for (uint32_t x = 0; x < 320; x++) {
            // The cast wraps the index as the & 255 below does: the last pixel, 319 + 199 = 518,
            // uses entry 6 in both.
            palette.samples.push_back(static_cast<uint8_t>(x + y));
        }
    }
    cases.push_back({"palette.png", palette, Expected([&](uint32_t x, uint32_t y, uint8_t *p) {
                         entry((x + y) & 255, p);
                     })});

    // 16 bits a channel, each v * 257: exactly v in 8 bits.
    PngFixture deep = Picture(320, 200, 3, pattern);
    deep.bitDepth = 16;
    std::vector<uint8_t> wide;
    // The same byte as high and low half makes v * 256 + v, whichever half comes first.
    for (uint8_t v : deep.samples) {
        wide.push_back(v);
        wide.push_back(v);
    }
    deep.samples = wide;
    cases.push_back({"16-bit.png", deep, Expected(pattern)});

    // Every alpha, each pixel over black: c * a / 255 rounded.
    const auto alpha = [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(x * 5 + y * 3); };
    cases.push_back({"translucent.png",
                     Picture(320, 200, 4,
                             [&](uint32_t x, uint32_t y, uint8_t *p) {
                                 Pattern(x, y, p);
                                 p[3] = alpha(x, y);
                             }),
                     Expected([&](uint32_t x, uint32_t y, uint8_t *p) {
                         Pattern(x, y, p);
                         for (int c = 0; c < 3; c++) {
                             // Adding half the divisor rounds to nearest in whole numbers: 200 at
                             // alpha 100 is 40255 / 510, so 78, for 78.43.
                             p[c] = static_cast<uint8_t>((p[c] * alpha(x, y) * 2 + 255) / 510);
                         }
                     })});

    const auto clear = [](uint32_t x, uint32_t y) { return (x + 2 * y) % 3 == 0; };
    cases.push_back({"transparent.png",
                     Picture(320, 200, 4,
                             [&](uint32_t x, uint32_t y, uint8_t *p) {
                                 Pattern(x, y, p);
                                 // The clear pixels keep their pattern colours in the file, so a
                                 // reader that ignored alpha would show them instead of black.
                                 p[3] = clear(x, y) ? 0 : 255;
                             }),
                     Expected([&](uint32_t x, uint32_t y, uint8_t *p) {
                         Pattern(x, y, p);
                         if (clear(x, y)) {
                             p[0] = p[1] = p[2] = 0; // over black
                         }
                     })});
    return cases;
}

namespace {
// x and y must be below width and height: red and green then stay within 0 to 254 and blue within
// 1 to 255. The middle of 320 x 200 is 127, 127, 128.
void Smooth(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t *rgb) {
    rgb[0] = x * 255 / width, rgb[1] = y * 255 / height;
    rgb[2] = 255 - (x + y) * 255 / (width + height);
}
} // namespace

PngFixture SmoothPng(uint32_t width, uint32_t height) {
    return Picture(width, height, 3, [&](uint32_t x, uint32_t y, uint8_t *p) {
        uint32_t rgb[3];
        Smooth(x, y, width, height, rgb);
        p[0] = uint8_t(rgb[0]), p[1] = uint8_t(rgb[1]), p[2] = uint8_t(rgb[2]);
    });
}

namespace {
// A compressor writing path, for width x height pixels of the colour space,
// with libjpeg's defaults; EndJpeg finishes it and closes the file.
FILE *StartJpeg(jpeg_compress_struct *jpeg, jpeg_error_mgr *errors, const std::string &path,
                uint32_t width, uint32_t height, int components, J_COLOR_SPACE space) {
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path);
    }
    // The error manager must be set before jpeg_create_compress, which may already report through
    // it. jpeg keeps the pointer, so errors has to live until EndJpeg.
    jpeg->err = jpeg_std_error(errors);
    jpeg_create_compress(jpeg);
    jpeg_stdio_dest(jpeg, file);
    jpeg->image_width = width;
    jpeg->image_height = height;
    jpeg->input_components = components;
    jpeg->in_color_space = space;
    // The defaults are chosen from in_color_space, so it is set first; callers change quality,
    // sampling or progression only after this.
    jpeg_set_defaults(jpeg);
    return file;
}

void EndJpeg(jpeg_compress_struct *jpeg, FILE *file) {
    // Finishing writes out what libjpeg still holds, so the file is closed last.
    jpeg_finish_compress(jpeg);
    jpeg_destroy_compress(jpeg);
    fclose(file);
}
} // namespace

void WriteSmoothJpeg(const std::string &path, uint32_t width, uint32_t height,
                     JpegColours colours) {
    const bool rgb = colours == JpegColours::Rgb;
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    FILE *file =
        StartJpeg(&jpeg, &errors, path, width, height, rgb ? 3 : 4, rgb ? JCS_RGB : JCS_CMYK);
    if (colours == JpegColours::Ycck) {
        jpeg_set_colorspace(&jpeg, JCS_YCCK); // with Adobe's marker, as libjpeg writes it
    }
    jpeg_set_quality(&jpeg, 100, TRUE);
    for (int c = 0; c < jpeg.num_components; c++) {
        // One sample per pixel for every component keeps colour at full resolution. This follows
        // jpeg_set_colorspace, which sets the sampling factors itself.
        jpeg.comp_info[c].h_samp_factor = jpeg.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<uint8_t> row(size_t(width) * 4);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (jpeg.next_scanline < height) {
        const uint32_t y = jpeg.next_scanline;
        for (uint32_t x = 0; x < width; x++) {
            uint32_t colour[3];
            Smooth(x, y, width, height, colour);
            const uint32_t red = colour[0], green = colour[1], blue = colour[2];
            if (rgb) {
                row[3 * x] = uint8_t(red), row[3 * x + 1] = uint8_t(green);
                row[3 * x + 2] = uint8_t(blue);
                continue;
            }
            // Inverted: each channel c / k of the brightest, k itself.
            const uint32_t k = std::max({red, green, blue, 1u});
            uint8_t *cmyk = &row[4 * x];
            cmyk[0] = uint8_t((red * 255 + k / 2) / k),
            cmyk[1] = uint8_t((green * 255 + k / 2) / k);
            cmyk[2] = uint8_t((blue * 255 + k / 2) / k), cmyk[3] = uint8_t(k);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    EndJpeg(&jpeg, file);
}

void WritePatternJpeg(const std::string &path, uint32_t width, uint32_t height,
                      uint16_t orientation, bool progressive) {
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    FILE *file = StartJpeg(&jpeg, &errors, path, width, height, 3, JCS_RGB);
    jpeg_set_quality(&jpeg, 90, TRUE);
    if (progressive) {
        jpeg_simple_progression(&jpeg);
    }
    jpeg_start_compress(&jpeg, TRUE);
    if (orientation != 0) {
        // "Exif\0\0", a big-endian TIFF header, one IFD of one entry: 0112h SHORT.
        const uint8_t exif[] = {
            'E', 'x', 'i', 'f',  0,    0, 'M', 'M', 0, 42, 0, 0, 0,
            8,   0,   1,   0x01, 0x12, 0, 3,   0,   0, 0,  1, 0, static_cast<uint8_t>(orientation),
            0,   0,   0,   0,    0,    0};
        // A marker has to be written after jpeg_start_compress and before the first row. Only the
        // orientation's low byte is stored, and an orientation of 0 leaves the whole marker out.
        jpeg_write_marker(&jpeg, JPEG_APP0 + 1, exif, sizeof exif);
    }
    std::vector<uint8_t> row(width * 3);
    while (jpeg.next_scanline < height) {
        for (uint32_t x = 0; x < width; x++) {
            Pattern(x, jpeg.next_scanline, &row[x * 3]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    EndJpeg(&jpeg, file);
}
