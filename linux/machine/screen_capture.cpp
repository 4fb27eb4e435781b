/*
 * Writes the emulated display to disk, as a palette PNG or as text. Both writers create their file
 * with CreateBeside and reach PutInPlace only once the content has been written in full. Pixels
 * and colours are read straight from DisplayMemory and DacPalette, so a PNG shows the screen as it
 * stands at the call.
 */
#include "linux/machine/screen_capture.h"

#include <errno.h>
#include <fcntl.h>
#include <png.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "linux/posix/path_error.h"
#include "linux/posix/whole_file.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"
#include "screen/dac_levels.h"
#include "screen/text_rows.h"

namespace {
// Sizes the row buffer in WritePng as well as limiting the scales.
const uint32_t MostScale = 8;

// libpng reports errors by longjmp; nothing here needs destroying across it.
bool WritePng(FILE *file, uint32_t xScale, uint32_t yScale) {
    // Checked before anything is allocated: a scale of zero would divide by zero below, and one
    // above MostScale would overrun the row buffer.
    if (xScale < 1 || xScale > MostScale || yScale < 1 || yScale > MostScale) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first called and non-zero when a later libpng call fails and jumps back
    // here. Neither png nor info is assigned after it, so both still hold good values for the
    // clean-up.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    const uint32_t width = DisplayWidth * xScale;
    const uint32_t height = DisplayHeight * yScale;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    // All 256 entries are written, so whatever byte a pixel holds is a valid index into the
    // palette.
    for (int entry = 0; entry < 256; entry++) {
        palette[entry].red = DacLevelTo8Bit(DacPalette[entry][0]);
        palette[entry].green = DacLevelTo8Bit(DacPalette[entry][1]);
        palette[entry].blue = DacLevelTo8Bit(DacPalette[entry][2]);
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    png_byte line[DisplayWidth * MostScale];
    for (uint32_t y = 0; y < height; y++) {
        // Whole-number division repeats pixels: at a yScale of 2, picture rows 0 and 1 both read
        // display row 0, and at an xScale of 3, columns 0 to 2 all read pixel 0.
        const uint8_t *pixels = DisplayMemory + (y / yScale) * DisplayWidth;
        for (uint32_t x = 0; x < width; x++) {
            line[x] = pixels[x / xScale];
        }
        png_write_row(png, line);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool WriteScreenPng(const std::string &path, std::string *error) {
    return WriteScaledScreenPng(path, 1, 1, error);
}

bool WriteScaledScreenPng(const std::string &path, uint32_t xScale, uint32_t yScale,
                          std::string *error) {
    WholeFile out;
    if (!CreateBeside(path, &out, error)) {
        return false;
    }
    if (!WritePng(out.file, xScale, yScale)) {
        return FailWithPath(path, "cannot write the PNG", error);
    }
    return PutInPlace(path, &out, error);
}

std::string TextScreenAsText() {
    char text[TextScreenTextBytes];
    // The length is what TextScreenRows returns; no terminating zero is looked for.
    return std::string(text, TextScreenRows(text));
}

bool WriteTextScreenFile(const std::string &path, std::string *error) {
    WholeFile out;
    if (!CreateBeside(path, &out, error)) {
        return false;
    }
    const std::string text = TextScreenAsText();
    if (fwrite(text.data(), 1, text.size(), out.file) != text.size()) {
        return FailWithPath(path, strerror(errno), error);
    }
    return PutInPlace(path, &out, error);
}

bool MakeCaptureFolder(const std::string &path, std::string *error) {
    struct stat status;
    // A folder that already exists counts as made. stat follows links, so a link to a folder
    // passes too.
    if (mkdir(path.c_str(), 0777) == 0 ||
        (errno == EEXIST && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))) {
        return true;
    }
    // EEXIST still standing here means that stat worked but found something other than a folder,
    // so "Not a directory" is reported instead of "File exists". If stat itself failed, as on a
    // dangling link, its own error is reported.
    return FailWithPath(path, errno == EEXIST ? strerror(ENOTDIR) : strerror(errno), error);
}
