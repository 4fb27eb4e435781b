// Writes the picture fixtures of tests/support into a folder, one file each,
// for the page's tests to serve: write_fixtures FOLDER. The missing case is
// the one name it does not write. Then the PNGs whose conversion is known
// exactly, the GIFs and WebPs too, a JPEG turned by its EXIF block, a CMYK
// and a YCCK JPEG, a portrait for the fits, and some that cannot be decoded.
#include <stdio.h>

#include <string>
#include <vector>

#include "converter_pictures.h"
#include "gif_webp_fixtures.h"
#include "picture_fixtures.h"

namespace {
struct Fixture {
    const char *name;
    std::vector<uint8_t> (*picture)();
};

// Rows k: the header, k full rows and part of the next.
const Fixture Fixtures[] = {
    {"full.tga", TestPicture},
    {"rows0.tga", [] { return PictureWithRows(0, 500); }},
    {"rows100.tga", [] { return PictureWithRows(100, 959); }},
    {"rows101.tga", [] { return PictureWithRows(101, 480); }},
    {"rows199.tga", [] { return PictureWithRows(199, 700); }},
    {"header.tga", [] { return PictureWithRows(0, 0); }},
    {"empty.tga", [] { return PictureStart(0); }},
};
} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: write_fixtures FOLDER\n");
        return 1;
    }
    for (const Fixture &fixture : Fixtures) {
        WriteBytes(std::string(argv[1]) + "/" + fixture.name, fixture.picture());
    }
    const std::string folder = argv[1];
    for (const ExactCase &test : ExactPictureCases()) {
        WritePngFixture(folder + "/" + test.name, test.picture);
    }
    for (const OtherFormatCase &test : GifAndWebpCases()) {
        WriteBytes(folder + "/" + test.name, test.file);
    }
    const std::vector<uint8_t> gif = PlainGif(320, 200);
    WriteBytes(folder + "/cut.gif",
               std::vector<uint8_t>(gif.begin(), gif.begin() + gif.size() / 2));
    WritePatternJpeg(folder + "/phone.jpg", 200, 320, 6);
    WritePngFixture(folder + "/portrait.png", PatternPng(300, 400));
    // Not shrunk by libjpeg as it decodes on Linux, as the browser does not.
    WriteSmoothJpeg(folder + "/cmyk.jpg", 320, 240, JpegColours::Cmyk);
    WriteSmoothJpeg(folder + "/ycck.jpg", 320, 240, JpegColours::Ycck);
    std::vector<uint8_t> cut = ReadBytes(folder + "/" + ExactPictureCases()[0].name);
    cut.resize(cut.size() / 2);
    WriteBytes(folder + "/cut.png", cut);
    WriteBytes(folder + "/empty.jpg", {0xff, 0xd8, 0xff, 0xd9});
    return 0;
}
