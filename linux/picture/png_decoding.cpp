// libpng's row reads: palette, grey and low depths expanded to 8-bit RGB,
// tRNS to alpha, 16-bit channels scaled to 8 with rounding; no gamma or
// colour profile applied (the numbers in the file are the colours). An
// interlaced picture is read pass by pass, each pass's pixels where they
// stand, so no whole picture is kept.
#include <png.h>
#include <string.h>

#include <vector>

#include "linux/picture/decoders.h"
#include "picture/picture_converter.h"

namespace {
struct PngReader {
    FILE *file;
    char message[200];
};

void ReadBytes(png_structp png, png_bytep data, size_t length) {
    PngReader *reader = static_cast<PngReader *>(png_get_io_ptr(png));
    if (fread(data, 1, length, reader->file) != length) {
        png_error(png, ferror(reader->file) ? "the file could not be read" : "the file ends early");
    }
}

[[noreturn]] void Fail(png_structp png, png_const_charp message) {
    PngReader *reader = static_cast<PngReader *>(png_get_error_ptr(png));
    snprintf(reader->message, sizeof reader->message, "%s", message);
    png_longjmp(png, 1);
}

void Ignore(png_structp, png_const_charp) {}

// All of libpng's work, between its setjmp and any longjmp: nothing here
// needs destroying.
bool ReadRows(png_structp png, png_infop info, PngReader *reader, PictureFit fit,
              std::vector<png_byte> *row, std::string *reason) {
    if (setjmp(png_jmpbuf(png))) {
        *reason = std::string("the PNG cannot be decoded (") + reader->message + ")";
        return false;
    }
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!StartPictureConversion(width, height, 1, fit)) {
        *reason = TooLargeReason(width, height);
        return false;
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    const int passes = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7 ? 7 : 1;
    png_read_update_info(png, info);
    const png_byte channels = png_get_channels(png, info);
    row->resize(size_t(width) * channels);
    for (int pass = 0; pass < passes; pass++) {
        const bool whole = passes == 1;
        const png_uint_32 rows = whole ? height : PNG_PASS_ROWS(height, pass);
        const png_uint_32 columns = whole ? width : PNG_PASS_COLS(width, pass);
        if (columns == 0) {
            continue; // libpng skips an empty pass
        }
        for (png_uint_32 r = 0; r < rows; r++) {
            png_read_row(png, row->data(), nullptr);
            const png_uint_32 y = whole ? r : PNG_ROW_FROM_PASS_ROW(r, pass);
            const png_uint_32 first = whole ? 0 : PNG_PASS_START_COL(pass);
            const png_uint_32 step = whole ? 1 : 1u << PNG_PASS_COL_SHIFT(pass);
            AddPictureRow(y, row->data(), channels, first, step, columns);
        }
    }
    png_read_end(png, nullptr); // the rest of the file checked too
    return true;
}
} // namespace

bool DecodePngPicture(FILE *file, PictureFit fit, std::string *reason) {
    // The size is read from IHDR before libpng reads on to the pixels, so a
    // picture too large is told as such whatever follows its header.
    png_byte start[24];
    if (fread(start, 1, sizeof start, file) == sizeof start && memcmp(start + 12, "IHDR", 4) == 0) {
        const png_uint_32 width = png_get_uint_32(start + 16), height = png_get_uint_32(start + 20);
        if (PictureTooLarge(width, height)) {
            *reason = TooLargeReason(width, height);
            return false;
        }
    }
    rewind(file);
    PngReader reader = {file, ""};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, Fail, Ignore);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        *reason = "out of memory";
        return false;
    }
    png_set_read_fn(png, &reader, ReadBytes);
    std::vector<png_byte> row;
    const bool read = ReadRows(png, info, &reader, fit, &row, reason);
    png_destroy_read_struct(&png, &info, nullptr);
    return read;
}
