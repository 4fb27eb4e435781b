// PNG and JPEG pictures through the built vgaview: the TGA --save-tga
// writes and the screen the program shows at its key wait hold what the
// rules give for pictures whose result is known exactly (only cut, or flat
// blocks, or turned), and pictures that cannot be decoded stop vgaview with
// one line and status 1.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indexed_png.h"
#include "picture_fixtures.h"
#include "png_fixtures.h"
#include "program_folder.h"
#include "program_process.h"
#include "screen_expectations.h"

namespace {
const std::string Vgaview = VGAVIEW_PROGRAM;

// A colour for every place, each channel different, so a shift, a flip or a
// swap of channels shows.
void Pattern(uint32_t x, uint32_t y, uint8_t *rgb) {
    rgb[0] = static_cast<uint8_t>(x * 7 + y);
    rgb[1] = static_cast<uint8_t>(y * 3 + x / 2);
    rgb[2] = static_cast<uint8_t>(x ^ y);
}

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
    png.samples.resize(size_t(width) * height * channels);
    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            colour(x, y, &png.samples[(size_t(y) * width + x) * channels]);
        }
    }
    return png;
}

struct ExactCase {
    const char *name;
    PngFixture picture;
    std::vector<uint8_t> rgb; // the 320 x 200 result, top row first
};

std::vector<ExactCase> ExactCases() {
    std::vector<ExactCase> cases;
    const auto pattern = [](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x, y, p); };
    cases.push_back({"320x200.png", Picture(320, 200, 3, pattern), Expected(pattern)});
    cases.push_back(
        {"blocks-640x400.png",
         Picture(640, 400, 3, [](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x / 2, y / 2, p); }),
         Expected(pattern)});
    const std::vector<uint8_t> cutSides =
        Expected([](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x + 40, y, p); });
    cases.push_back({"wide-400x200.png", Picture(400, 200, 3, pattern), cutSides});
    PngFixture interlaced = Picture(400, 200, 3, pattern);
    interlaced.interlaced = true;
    cases.push_back({"interlaced-400x200.png", interlaced, cutSides});
    cases.push_back({"tall-320x250.png", Picture(320, 250, 3, pattern),
                     Expected([](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x, y + 25, p); })});

    PngFixture grey = Picture(320, 200, 1, pattern); // the red of the pattern, one channel
    grey.colourType = 0;
    cases.push_back({"grey.png", grey, Expected([](uint32_t x, uint32_t y, uint8_t *p) {
                         Pattern(x, y, p);
                         p[1] = p[2] = p[0];
                     })});

    PngFixture palette;
    palette.width = 320;
    palette.height = 200;
    palette.colourType = 3;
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
    for (uint8_t v : deep.samples) {
        wide.push_back(v);
        wide.push_back(v);
    }
    deep.samples = wide;
    cases.push_back({"16-bit.png", deep, Expected(pattern)});

    const auto clear = [](uint32_t x, uint32_t y) { return (x + 2 * y) % 3 == 0; };
    cases.push_back({"transparent.png",
                     Picture(320, 200, 4,
                             [&](uint32_t x, uint32_t y, uint8_t *p) {
                                 Pattern(x, y, p);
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

// A baseline JPEG of colour(x, y), with an EXIF block saying orientation
// when it is not 0.
template <typename Colour>
void WriteJpeg(const std::string &path, uint32_t width, uint32_t height, uint16_t orientation,
               Colour colour) {
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = width;
    jpeg.image_height = height;
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 90, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    if (orientation != 0) {
        // "Exif\0\0", a big-endian TIFF header, one IFD of one entry: 0112h SHORT.
        const uint8_t exif[] = {
            'E', 'x', 'i', 'f',  0,    0, 'M', 'M', 0, 42, 0, 0, 0,
            8,   0,   1,   0x01, 0x12, 0, 3,   0,   0, 0,  1, 0, static_cast<uint8_t>(orientation),
            0,   0,   0,   0,    0,    0};
        jpeg_write_marker(&jpeg, JPEG_APP0 + 1, exif, sizeof exif);
    }
    std::vector<uint8_t> row(width * 3);
    while (jpeg.next_scanline < height) {
        for (uint32_t x = 0; x < width; x++) {
            colour(x, jpeg.next_scanline, &row[x * 3]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    fclose(file);
}

class PictureFiles : public ProgramFolder {
  protected:
    int Run(const std::vector<std::string> &arguments) {
        ProgramProcess run = StartProgram(Vgaview, folder, {"DISPLAY=", "WAYLAND_DISPLAY="}, false,
                                          false, arguments);
        const int status = WaitForProgram(&run, 20);
        error = ReadText(run.errorPath);
        output = ReadText(run.outputPath);
        return status;
    }
    // The TGA --save-tga writes for picture, or nothing.
    std::vector<uint8_t> Saved(const std::string &picture) {
        const std::string tga = folder + "/saved.tga";
        unlink(tga.c_str());
        EXPECT_EQ(Run({"--save-tga=" + tga, picture}), 0) << error;
        EXPECT_EQ(error, "");
        return access(tga.c_str(), F_OK) == 0 ? ReadBytes(tga) : std::vector<uint8_t>();
    }
    // The program's screen at its key wait, shown with picture.
    std::vector<uint8_t> Shown(const std::string &picture) {
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        EXPECT_EQ(Run({"--display=none", "--capture=" + capture, picture}), 0) << error;
        IndexedPng png;
        EXPECT_TRUE(ReadIndexedPng(capture + "/wait.png", &png));
        return png.pixels;
    }
    std::string error, output;
};

TEST_F(PictureFiles, PicturesWithAnExactResult) {
    for (const ExactCase &test : ExactCases()) {
        SCOPED_TRACE(test.name);
        const std::string path = folder + "/" + test.name;
        WritePngFixture(path, test.picture);
        const std::vector<uint8_t> tga = TgaFromRgbRows(test.rgb);
        EXPECT_TRUE(Saved(path) == tga);
        const std::vector<uint8_t> screen = Shown(path);
        ASSERT_EQ(screen.size(), PictureRows * PictureColumns);
        ExpectRowsDrawn(screen.data(), tga, PictureRows);
    }
}

// Stored 200 x 320 and turned a quarter right by its EXIF block: the same
// picture as ImageMagick's -auto-orient of it, which a PNG keeps exactly.
TEST_F(PictureFiles, AJpegStandsAsItsExifOrientationSays) {
    const std::string jpeg = folder + "/phone.jpg", turned = folder + "/turned.png";
    WriteJpeg(jpeg, 200, 320, 6, [](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x, y, p); });
    ASSERT_EQ(system(("convert '" + jpeg + "' -auto-orient '" + turned + "'").c_str()), 0);
    const std::vector<uint8_t> tga = Saved(turned);
    ASSERT_EQ(tga.size(), FullPictureBytes);
    EXPECT_TRUE(Saved(jpeg) == tga);
    ExpectRowsDrawn(Shown(jpeg).data(), tga, PictureRows);
    // Without the EXIF block it is cut from the middle of the stored picture.
    WriteJpeg(jpeg, 200, 320, 0, [](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x, y, p); });
    EXPECT_FALSE(Saved(jpeg) == tga);
}

uint32_t Crc(const std::vector<uint8_t> &bytes, size_t from) {
    uint32_t crc = 0xffffffff;
    for (size_t i = from; i < bytes.size(); i++) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; bit++) {
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
        }
    }
    return ~crc;
}

void PutLong(std::vector<uint8_t> *bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes->push_back(static_cast<uint8_t>(value >> shift));
    }
}

TEST_F(PictureFiles, APictureThatCannotBeDecodedIsOneLineAndStatusOne) {
    const std::string png = folder + "/good.png", jpeg = folder + "/good.jpg";
    WritePngFixture(
        png, Picture(320, 200, 3, [](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x, y, p); }));
    WriteJpeg(jpeg, 320, 200, 0, [](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x, y, p); });
    const std::vector<uint8_t> good = ReadBytes(png), goodJpeg = ReadBytes(jpeg);
    std::vector<uint8_t> badCrc = good;
    badCrc[good.size() - 13] ^= 1; // the last IDAT's CRC, before IEND's 12 bytes
    std::vector<uint8_t> huge(good.begin(), good.begin() + 8);
    PutLong(&huge, 13);
    const size_t typeAt = huge.size();
    for (uint8_t byte : {'I', 'H', 'D', 'R'}) {
        huge.push_back(static_cast<uint8_t>(byte));
    }
    PutLong(&huge, 100000);
    PutLong(&huge, 100000);
    for (int byte : {8, 2, 0, 0, 0}) {
        huge.push_back(static_cast<uint8_t>(byte));
    }
    PutLong(&huge, Crc(huge, typeAt));
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
        std::string line; // after "vgaview: NAME: "
    } cases[] = {
        {"cut.png", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
         "the PNG cannot be decoded (the file ends early)"},
        {"crc.png", badCrc, "the PNG cannot be decoded (IDAT: CRC error)"},
        {"huge.png", huge,
         "the picture is 100000 x 100000, past what vgaview converts (268435456 pixels, 65535 "
         "a side)"},
        {"empty.jpg",
         {0xff, 0xd8, 0xff, 0xd9},
         "the JPEG cannot be decoded (JPEG datastream contains no image)"},
        {"cut.jpg", std::vector<uint8_t>(goodJpeg.begin(), goodJpeg.begin() + goodJpeg.size() / 2),
         "the JPEG cannot be decoded (Premature end of JPEG file)"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        WriteBytes(folder + "/" + test.name, test.bytes);
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        EXPECT_EQ(Run({"--display=none", "--capture=" + capture, test.name}), 1);
        EXPECT_EQ(error, std::string("vgaview: ") + test.name + ": " + test.line + "\n");
        EXPECT_EQ(output, "");
        EXPECT_NE(access((capture + "/wait.png").c_str(), F_OK), 0); // nothing half shown
        EXPECT_EQ(Run({"--save-tga=out.tga", test.name}), 1);
        EXPECT_EQ(error, std::string("vgaview: ") + test.name + ": " + test.line + "\n");
        EXPECT_NE(access((folder + "/out.tga").c_str(), F_OK), 0);
    }
}

TEST_F(PictureFiles, AsIsAndSaveTgaOptions) {
    const std::string png = folder + "/small.png";
    WritePngFixture(
        png, Picture(32, 20, 3, [](uint32_t x, uint32_t y, uint8_t *p) { Pattern(x, y, p); }));
    WriteBytes(folder + "/train.tga", TestPicture());
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string error;
    } cases[] = {
        // The PNG's own bytes, shorter than a picture: the program's "too short".
        {{"--display=none", "--as-is", "small.png"}, 100, ""},
        {{"--save-tga=out.tga", "train.tga"},
         1,
         "vgaview: train.tga: not a PNG or JPEG, nothing to convert\n"},
        {{"--save-tga=out.tga", "gone.png"}, 1, "vgaview: gone.png: No such file or directory\n"},
        {{"--save-tga=none/out.tga", "small.png"},
         1,
         "vgaview: --save-tga: none/out.tga: No such file or directory\n"},
        {{"--save-tga=out.tga"},
         1,
         "vgaview: '--save-tga' needs a PICTURE to convert\nTry 'vgaview --help' for more "
         "information.\n"},
        {{"--as-is", "--save-tga=out.tga", "small.png"},
         1,
         "vgaview: '--save-tga' converts: it cannot be given with '--as-is'\nTry 'vgaview "
         "--help' for more information.\n"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.arguments.back());
        EXPECT_EQ(Run(test.arguments), test.status);
        EXPECT_EQ(error, test.error);
    }
    EXPECT_NE(access((folder + "/out.tga").c_str(), F_OK), 0);
    // Written as a new file renamed into place: nothing else is left beside it.
    ASSERT_EQ(Run({"--save-tga=out.tga", "small.png"}), 0) << error;
    EXPECT_EQ(ReadBytes(folder + "/out.tga").size(), FullPictureBytes);
    ASSERT_EQ(system(("test \"$(ls -A '" + folder + "' | grep -c vgaview-)\" = 0").c_str()), 0);
}
} // namespace
