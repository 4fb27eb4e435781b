// The pictures vgaview converts, through the built vgaview: the TGA --save-tga
// writes and the screen the program shows at its key wait hold what the
// rules give for pictures whose result is known exactly (only cut, or flat
// blocks, or turned), and pictures that cannot be decoded stop vgaview with
// one line and status 1.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter_pictures.h"
#include "gif_webp_fixtures.h"
#include "indexed_png.h"
#include "picture_fixtures.h"
#include "png_fixtures.h"
#include "program_folder.h"
#include "program_process.h"
#include "screen_expectations.h"
#include "tga_fixtures.h"

namespace {
const std::string Vgaview = VGAVIEW_PROGRAM;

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
    for (const ExactCase &test : ExactPictureCases()) {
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

// GIFs and WebPs by the same rule, written by giflib and libwebp.
TEST_F(PictureFiles, GifsAndWebpsWithAnExactResult) {
    for (const OtherFormatCase &test : GifAndWebpCases()) {
        SCOPED_TRACE(test.name);
        const std::string path = folder + "/" + test.name;
        WriteBytes(path, test.file);
        const std::vector<uint8_t> tga = TgaFromRgbRows(test.rgb);
        EXPECT_TRUE(Saved(path) == tga);
        const std::vector<uint8_t> screen = Shown(path);
        ASSERT_EQ(screen.size(), PictureRows * PictureColumns);
        ExpectRowsDrawn(screen.data(), tga, PictureRows);
    }
}

// Told by its content, not its name: a PNG that is the folder's train.tga
// is converted too, as the page converts one it is given.
TEST_F(PictureFiles, APngNamedTrainTgaIsConverted) {
    const ExactCase test = ExactPictureCases()[1];
    WritePngFixture(folder + "/Train.TGA", test.picture);
    RemoveTree(capture);
    mkdir(capture.c_str(), 0755);
    ASSERT_EQ(Run({"--display=none", "--capture=" + capture}), 0) << error;
    IndexedPng png;
    ASSERT_TRUE(ReadIndexedPng(capture + "/wait.png", &png));
    ExpectRowsDrawn(png.pixels.data(), TgaFromRgbRows(test.rgb), PictureRows);
}

// Stored 200 x 320 and turned a quarter right by its EXIF block: the same
// picture as ImageMagick's -auto-orient of it, which a PNG keeps exactly.
TEST_F(PictureFiles, AJpegStandsAsItsExifOrientationSays) {
    const std::string jpeg = folder + "/phone.jpg", turned = folder + "/turned.png";
    WritePatternJpeg(jpeg, 200, 320, 6);
    ASSERT_EQ(system(("convert '" + jpeg + "' -auto-orient '" + turned + "'").c_str()), 0);
    const std::vector<uint8_t> tga = Saved(turned);
    ASSERT_EQ(tga.size(), FullPictureBytes);
    EXPECT_TRUE(Saved(jpeg) == tga);
    ExpectRowsDrawn(Shown(jpeg).data(), tga, PictureRows);
    // Without the EXIF block it is cut from the middle of the stored picture.
    WritePatternJpeg(jpeg, 200, 320, 0);
    EXPECT_FALSE(Saved(jpeg) == tga);
}

// The columns and rows a shape spans on the captured screen between
// columns `from` and `to`, its pixels those `inside` says of by the
// palette's red and green and whether the row is in the brightened band.
struct Span {
    int columns, rows;
};
Span SpanOnScreen(const IndexedPng &screen, uint32_t from, uint32_t to,
                  bool (*inside)(uint8_t red, uint8_t green, bool band)) {
    int left = int(to), right = -1, top = int(screen.height), bottom = -1;
    for (uint32_t y = 0; y < screen.height; y++) {
        for (uint32_t x = from; x < to; x++) {
            const uint8_t *rgb = &screen.palette[3 * screen.pixels[y * screen.width + x]];
            if (inside(rgb[0], rgb[1], y < 99)) {
                left = std::min(left, int(x)), right = std::max(right, int(x));
                top = std::min(top, int(y)), bottom = std::max(bottom, int(y));
            }
        }
    }
    return {right - left + 1, bottom - top + 1};
}

// Shown on a 4:3 screen, each of the 200 rows is 1.2 times a column's width:
// a circle and a square are as high as they are wide there, to a pixel.
TEST_F(PictureFiles, ACircleStaysRoundOnTheFourByThreeScreen) {
    // 1600 x 1200: a black circle 1000 across and a black square of 300 on white.
    PngFixture drawing;
    drawing.width = 1600, drawing.height = 1200;
    drawing.samples.resize(size_t(1600) * 1200 * 3);
    for (uint32_t y = 0; y < 1200; y++) {
        for (uint32_t x = 0; x < 1600; x++) {
            const int dx = int(x) - 600, dy = int(y) - 600;
            const bool circle = dx * dx + dy * dy < 500 * 500;
            const bool square = x >= 1250 && x < 1550 && y >= 100 && y < 400;
            memset(&drawing.samples[(size_t(y) * 1600 + x) * 3], circle || square ? 0 : 255, 3);
        }
    }
    WritePngFixture(folder + "/circle.png", drawing);
    // A photograph's 4032 x 3024 of a grey plasma, a red square of 1008 in it.
    ASSERT_EQ(system(("convert -seed 5 -size 4032x3024 plasma:grey30-grey70 -modulate 100,10 "
                      "-colorspace sRGB -fill red -draw 'rectangle 1512,1008 2519,2015' "
                      "-type TrueColor -quality 90 '" +
                      folder + "/square.jpg'")
                         .c_str()),
              0);
    // Darker than half, the upper band brightened by 64 (its black 73, its
    // white 255).
    const auto dark = [](uint8_t red, uint8_t green, bool band) {
        return red < (band ? 160 : 128) && green < (band ? 160 : 128);
    };
    const auto red = [](uint8_t r, uint8_t green, bool band) {
        return r > 200 && green < (band ? 110 : 50); // the background's least, 77: 73 and 146
    };
    const struct {
        const char *name;
        bool (*inside)(uint8_t, uint8_t, bool);
        uint32_t from, to; // the columns to look in: the shape alone there
        int width;         // as drawn, in columns of the screen
    } cases[] = {
        {"circle.png", dark, 0, 240, 200},
        {"circle.png", dark, 240, 320, 60},
        {"square.jpg", red, 0, 320, 80},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(std::string(test.name) + " from column " + std::to_string(test.from));
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        ASSERT_EQ(Run({"--display=none", "--capture=" + capture, test.name}), 0) << error;
        IndexedPng screen;
        ASSERT_TRUE(ReadIndexedPng(capture + "/wait.png", &screen));
        const Span span = SpanOnScreen(screen, test.from, test.to, test.inside);
        const int columns = span.columns, rows = span.rows;
        EXPECT_NEAR(columns, test.width, 1);
        EXPECT_NEAR(rows * 1.2, columns, 1.0) << rows << " rows, " << columns << " columns";
    }
}

// A 3000 x 4000 portrait, red along its top 20 rows, blue along its bottom
// 20, green between: contain shows all of it, 180 x 240 of the 4:3 frame
// with 70 columns of black bars each side, each shown row 20 of its rows;
// cover shows its middle alone.
TEST_F(PictureFiles, ContainShowsAPortraitWholeWithBarsBeside) {
    ASSERT_EQ(system(("convert -size 3000x4000 xc:lime -fill red -draw 'rectangle 0,0 2999,19' "
                      "-fill blue -draw 'rectangle 0,3980 2999,3999' '" +
                      folder + "/portrait.png'")
                         .c_str()),
              0);
    const std::string tga = folder + "/saved.tga";
    // The shown pixel (x, y) of the saved TGA, red, green, blue.
    const auto at = [](const std::vector<uint8_t> &bytes, uint32_t x, uint32_t y) {
        const uint8_t *p = &bytes[PictureHeaderBytes + (199 - y) * PictureRowBytes + 3 * x];
        return std::vector<uint8_t>{p[2], p[1], p[0]};
    };
    const std::vector<uint8_t> black = {0, 0, 0}, red = {255, 0, 0}, green = {0, 255, 0},
                               blue = {0, 0, 255};
    ASSERT_EQ(Run({"--save-tga=" + tga, "--fit=contain", "portrait.png"}), 0) << error;
    std::vector<uint8_t> contain = ReadBytes(tga);
    ASSERT_EQ(contain.size(), FullPictureBytes);
    for (uint32_t y : {0u, 1u, 100u, 198u, 199u}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(at(contain, 0, y), black);
        EXPECT_EQ(at(contain, 69, y), black);
        EXPECT_EQ(at(contain, 250, y), black);
        EXPECT_EQ(at(contain, 319, y), black);
        const std::vector<uint8_t> want = y == 0 ? red : y == 199 ? blue : green;
        EXPECT_EQ(at(contain, 70, y), want);
        EXPECT_EQ(at(contain, 160, y), want);
        EXPECT_EQ(at(contain, 249, y), want);
    }
    // On the screen: the bars are palette entry 0 below the brightened band.
    RemoveTree(capture);
    mkdir(capture.c_str(), 0755);
    ASSERT_EQ(Run({"--display=none", "--fit=contain", "--capture=" + capture, "portrait.png"}), 0)
        << error;
    IndexedPng screen;
    ASSERT_TRUE(ReadIndexedPng(capture + "/wait.png", &screen));
    ExpectRowsDrawn(screen.pixels.data(), contain, PictureRows);
    EXPECT_EQ(screen.pixels[150 * 320 + 10], 0);
    EXPECT_EQ(screen.pixels[199 * 320 + 300], 0);
    // Cover, the default: its middle, neither its top nor its bottom.
    ASSERT_EQ(Run({"--save-tga=" + tga, "portrait.png"}), 0) << error;
    const std::vector<uint8_t> cover = ReadBytes(tga);
    ASSERT_EQ(cover.size(), FullPictureBytes);
    EXPECT_EQ(at(cover, 0, 0), green);
    EXPECT_EQ(at(cover, 319, 199), green);
}

// Each TGA layout converted as the same picture as a PNG: 200 x 150, so the
// picture is scaled and any row or column out of place shows; and 320 x 200
// top row first, the mode's size in another layout.
TEST_F(PictureFiles, ATgaOfEveryLayoutGivesTheSameScreenAsThePng) {
    for (const TgaLayoutCase &layout : TgaLayoutCases()) {
        for (const uint32_t width : {200u, 320u}) {
            const uint32_t height = width == 200 ? 150 : 200;
            if (width == 320 && std::string(layout.name) != "true-24-top.tga") {
                continue;
            }
            SCOPED_TRACE(std::string(layout.name) + " of " + std::to_string(width));
            const std::string tga = folder + "/" + layout.name, png = folder + "/same.png";
            WriteBytes(tga, TgaOfLayout(layout, width, height));
            WritePngFixture(png, PngOfLayout(layout, width, height));
            const std::vector<uint8_t> fromPng = Saved(png);
            ASSERT_EQ(fromPng.size(), FullPictureBytes);
            EXPECT_TRUE(Saved(tga) == fromPng);
            const std::vector<uint8_t> screen = Shown(tga);
            ASSERT_EQ(screen.size(), PictureRows * PictureColumns);
            ExpectRowsDrawn(screen.data(), fromPng, PictureRows);
        }
    }
}

// What the program itself meets is still its own: its layout whole or cut
// short, a header alone, ten bytes, nothing, and another layout cut short,
// each ends as it does with --as-is; --save-tga takes the whole ones.
TEST_F(PictureFiles, TheProgramsOwnLayoutAndTgasCutShortReachItAsTheyAre) {
    std::vector<uint8_t> own = TestPicture(); // with the program's header, not its junk
    const std::vector<uint8_t> header = TgaHeader(2, 320, 200, 24, 0);
    std::copy(header.begin(), header.end(), own.begin());
    const auto cut = [&own](size_t bytes) {
        return std::vector<uint8_t>(own.begin(), own.begin() + long(bytes));
    };
    std::vector<uint8_t> cut32 = TgaHeader(2, 640, 480, 32, 0x28);
    cut32.resize(PictureHeaderBytes + 4 * 640 * 100, 0x40);
    std::vector<uint8_t> cutRle = TgaOfLayout(TgaLayoutCases()[14], 200, 150);
    cutRle.resize(cutRle.size() / 2);
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
        int status;
    } cases[] = {
        {"own.tga", own, 0},
        {"own-cut.tga", cut(PictureHeaderBytes + 70 * PictureRowBytes + 100), 100},
        {"own-header.tga", cut(PictureHeaderBytes), 100},
        {"ten.tga", cut(10), 100},
        {"junk-header.tga", TestPicture(), 0},
        {"nothing.tga", {}, 100},
        {"cut-32-bit.tga", cut32, 0},
        {"cut-rle.tga", cutRle, 100},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        WriteBytes(folder + "/" + test.name, test.bytes);
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        const int asIs = Run({"--display=none", "--as-is", "--capture=" + capture, test.name});
        const std::string asIsOutput = output;
        EXPECT_EQ(asIs, test.status);
        IndexedPng asIsScreen;
        ASSERT_TRUE(ReadIndexedPng(capture + "/exit.png", &asIsScreen) ||
                    ReadIndexedPng(capture + "/wait.png", &asIsScreen));
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        EXPECT_EQ(Run({"--display=none", "--capture=" + capture, test.name}), test.status);
        EXPECT_EQ(output, asIsOutput);
        IndexedPng screen;
        ASSERT_TRUE(ReadIndexedPng(capture + "/exit.png", &screen) ||
                    ReadIndexedPng(capture + "/wait.png", &screen));
        EXPECT_TRUE(screen.pixels == asIsScreen.pixels);
    }
    // Saved, the program's own layout is its own pixels; a TGA cut short is
    // not converted.
    EXPECT_TRUE(Saved(folder + "/own.tga") == own);
    for (const char *name : {"own-cut.tga", "own-header.tga", "cut-32-bit.tga"}) {
        EXPECT_EQ(Run({"--save-tga=out.tga", name}), 1);
        EXPECT_EQ(error,
                  std::string("vgaview: ") + name + ": the TGA ends before its picture does\n");
    }
    for (const char *name : {"ten.tga", "nothing.tga", "junk-header.tga"}) {
        EXPECT_EQ(Run({"--save-tga=out.tga", name}), 1);
        EXPECT_EQ(error, std::string("vgaview: ") + name +
                             ": not a PNG, JPEG, GIF, WebP or TGA, nothing to convert\n");
    }
    EXPECT_NE(access((folder + "/out.tga").c_str(), F_OK), 0);
}

// Headers that claim what the file cannot hold: each one line and status 1,
// at once and in little memory.
TEST_F(PictureFiles, AHostileTgaHeaderIsOneLineAndStatusOne) {
    std::vector<uint8_t> huge = TgaHeader(2, 65535, 65535, 24, 0);
    huge.resize(4096, 0x55);
    std::vector<uint8_t> longMap = TgaHeader(1, 64, 64, 8, 0, 0, 60000, 24);
    longMap.resize(2000, 1);
    std::vector<uint8_t> mapPastIndices = TgaHeader(1, 4, 4, 16, 0, 65000, 1000, 24);
    mapPastIndices.resize(PictureHeaderBytes + 3000 + 32, 0);
    std::vector<uint8_t> indexPastMap = TgaHeader(1, 4, 4, 8, 0, 0, 4, 24);
    indexPastMap.resize(PictureHeaderBytes + 12, 0x80);
    indexPastMap.resize(indexPastMap.size() + 16, 200);
    std::vector<uint8_t> runPastEnd = TgaHeader(10, 4, 4, 24, 0);
    runPastEnd.insert(runPastEnd.end(), {0xff, 1, 2, 3}); // 128 of one pixel, of 16
    runPastEnd.resize(runPastEnd.size() + 200, 0);
    std::vector<uint8_t> empty = TgaHeader(2, 0, 200, 24, 0x20);
    empty.resize(20000, 0);
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
        std::string line; // after "vgaview: NAME: "
    } cases[] = {
        {"huge.tga", huge,
         "the picture is 65535 x 65535, past what vgaview converts (268435456 pixels, 65535 a "
         "side)"},
        {"long-map.tga", longMap,
         "the TGA cannot be decoded (its colour map runs past the end of the file)"},
        {"map-past-indices.tga", mapPastIndices,
         "the TGA cannot be decoded (its colour map reaches past the last 16-bit index)"},
        {"index-past-map.tga", indexPastMap,
         "the TGA cannot be decoded (a pixel's colour index is past its colour map)"},
        {"run-past-end.tga", runPastEnd,
         "the TGA cannot be decoded (a run-length packet reaches past the picture's end)"},
        {"empty.tga", empty, "the TGA's header gives it no pixels (a width or height of 0)"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        WriteBytes(folder + "/" + test.name, test.bytes);
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        EXPECT_EQ(Run({"--display=none", "--capture=" + capture, test.name}), 1);
        EXPECT_EQ(error, std::string("vgaview: ") + test.name + ": " + test.line + "\n");
        EXPECT_EQ(output, "");
        EXPECT_NE(access((capture + "/wait.png").c_str(), F_OK), 0);
        EXPECT_EQ(Run({"--save-tga=out.tga", test.name}), 1);
        EXPECT_EQ(error, std::string("vgaview: ") + test.name + ": " + test.line + "\n");
        EXPECT_NE(access((folder + "/out.tga").c_str(), F_OK), 0);
    }
    rusage children;
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, 256 * 1024) << "KiB";
}

// A CMYK and a YCCK JPEG, Adobe's inverted CMYK as browsers take it, give
// the screen of the same picture in RGB, within the levels JPEGs differ by:
// each, as the RGB JPEG, within 2 of the picture without loss.
TEST_F(PictureFiles, CmykAndYcckJpegsAsTheSamePictureInRgb) {
    WritePngFixture(folder + "/rgb.png", SmoothPng(1600, 1200));
    const std::vector<uint8_t> want = Saved(folder + "/rgb.png");
    ASSERT_EQ(want.size(), FullPictureBytes);
    for (const JpegColours colours : {JpegColours::Rgb, JpegColours::Cmyk, JpegColours::Ycck}) {
        const std::string name = colours == JpegColours::Rgb    ? "rgb.jpg"
                                 : colours == JpegColours::Cmyk ? "cmyk.jpg"
                                                                : "ycck.jpg";
        SCOPED_TRACE(name);
        WriteSmoothJpeg(folder + "/" + name, 1600, 1200, colours);
        const std::vector<uint8_t> got = Saved(folder + "/" + name);
        ASSERT_EQ(got.size(), FullPictureBytes);
        int apart = 0;
        for (size_t i = 0; i < got.size(); i++) {
            apart = std::max(apart, std::abs(int(got[i]) - int(want[i])));
        }
        EXPECT_LE(apart, 2) << "levels apart";
        const std::vector<uint8_t> screen = Shown(folder + "/" + name);
        ASSERT_EQ(screen.size(), PictureRows * PictureColumns);
        ExpectRowsDrawn(screen.data(), got, PictureRows);
    }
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
    WritePngFixture(png, PatternPng(320, 200));
    WritePatternJpeg(jpeg, 320, 200, 0);
    const std::vector<uint8_t> good = ReadBytes(png), goodJpeg = ReadBytes(jpeg);
    const std::vector<uint8_t> gif = PlainGif(320, 200), webp = PatternWebp(320, 200);
    // A GIF's screen of 65,535 x 65,535, and a header with no frame.
    std::vector<uint8_t> hugeGif(gif.begin(), gif.begin() + 13);
    hugeGif[6] = hugeGif[7] = hugeGif[8] = hugeGif[9] = 0xff;
    hugeGif[10] = 0; // no colour table
    std::vector<uint8_t> noFrame = hugeGif;
    noFrame[6] = noFrame[8] = 1, noFrame[7] = noFrame[9] = 0;
    hugeGif.push_back(','); // a frame of the whole screen, cut short
    for (int byte : {0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 8}) {
        hugeGif.push_back(static_cast<uint8_t>(byte));
    }
    noFrame.push_back(';');
    // A lossless WebP's header saying 16,383 x 16,383, its data cut short:
    // libwebp's own largest.
    std::vector<uint8_t> hugeWebp(webp.begin(), webp.begin() + 25);
    const uint32_t sides = (16383 - 1) | (16383 - 1) << 14; // and no alpha, version 0
    for (int i = 0; i < 4; i++) {
        hugeWebp[21 + size_t(i)] = static_cast<uint8_t>(sides >> (8 * i));
    }
    hugeWebp.resize(64, 0);
    // A progressive JPEG whose frame header claims 12,000 x 12,000: all its
    // coefficients, 432 MB, would be kept until the last scan.
    WritePatternJpeg(jpeg, 16, 16, 0, true);
    std::vector<uint8_t> progressive = ReadBytes(jpeg);
    for (size_t i = 0; i + 8 < progressive.size(); i++) {
        if (progressive[i] == 0xff && progressive[i + 1] == 0xc2) { // SOF2
            progressive[i + 5] = 12000 >> 8, progressive[i + 6] = 12000 & 255;
            progressive[i + 7] = 12000 >> 8, progressive[i + 8] = 12000 & 255;
            break;
        }
    }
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
        {"cut.gif", std::vector<uint8_t>(gif.begin(), gif.begin() + gif.size() / 2),
         "the GIF cannot be decoded (the file ends early)"},
        {"huge.gif", hugeGif,
         "the picture is 65535 x 65535, past what vgaview converts (268435456 pixels, 65535 a "
         "side)"},
        {"empty.gif", noFrame, "the GIF holds no picture"},
        {"cut.webp", std::vector<uint8_t>(webp.begin(), webp.begin() + webp.size() / 2),
         "the WebP cannot be decoded (the file ends early)"},
        {"huge.webp", hugeWebp, "the WebP cannot be decoded (the file ends early)"},
        // cut inside its first frame
        {"cut-animated.webp", {}, "the WebP cannot be decoded (the file ends early)"},
        {"progressive.jpg", progressive,
         "the JPEG is progressive and too large to decode in 128 MB"},
    };
    ASSERT_EQ(system(("cd '" + folder +
                      "' && convert -delay 10 -size 32x20 xc:red xc:blue animated.webp && "
                      "head -c 60 animated.webp >cut-animated.webp")
                         .c_str()),
              0);
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        if (!test.bytes.empty()) {
            WriteBytes(folder + "/" + test.name, test.bytes);
        }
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
    // None of them took memory by what its header claims (100,000 x 100,000
    // would be 30 GB): the largest of these runs stayed small.
    rusage children;
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, 256 * 1024) << "KiB";
}

TEST_F(PictureFiles, AsIsAndSaveTgaOptions) {
    const std::string png = folder + "/small.png";
    WritePngFixture(png, PatternPng(32, 20));
    WriteBytes(folder + "/train.tga", TestPicture());
    WriteBytes(folder + "/small.png.txt", {'n', 'o', 't', 'e', 's'});
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string error;
    } cases[] = {
        // The PNG's own bytes, shorter than a picture: the program's "too short".
        {{"--display=none", "--as-is", "small.png"}, 100, ""},
        {{"--save-tga=out.tga", "small.png.txt"},
         1,
         "vgaview: small.png.txt: not a PNG, JPEG, GIF, WebP or TGA, nothing to convert\n"},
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
