/*
 * Reads a palette PNG through libpng's simplified API into one index a pixel and a trimmed RGB
 * palette.
 */
#include "indexed_png.h"

#include <png.h>

bool ReadIndexedPng(const std::string &path, IndexedPng *result) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    if ((image.format & PNG_FORMAT_FLAG_COLORMAP) == 0) {
        // A successful begin holds memory until freed; finish_read below frees it itself, even on
        // failure.
        png_image_free(&image);
        return false;
    }
    // Set before sizing, as both size macros depend on the format.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    result->width = image.width;
    result->height = image.height;
    result->pixels.resize(PNG_IMAGE_SIZE(image));
    result->palette.resize(PNG_IMAGE_COLORMAP_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result->pixels.data(), 0, result->palette.data())) {
        return false;
    }
    result->palette.resize(image.colormap_entries * 3);
    return true;
}
