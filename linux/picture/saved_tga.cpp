/*
 * Converts one picture into a TGA held in memory, then writes it to the target, so a failed
 * conversion leaves the target untouched. A path and standard input take the same route once the
 * latter has a /proc name. Each failure returns false with the reason set.
 */
#include "linux/picture/saved_tga.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include "desktop/quoted_name.h"
#include "linux/picture/converted_picture.h"
#include "linux/picture/standard_input_picture.h"
#include "linux/posix/whole_file.h"
#include "linux/posix/write_whole.h"

namespace {
// tga written as a new file renamed into place; false with the reason.
bool SaveTgaFile(const std::string &path, const std::vector<uint8_t> &tga, std::string *error) {
    WholeFile out;
    if (!CreateBeside(path, &out, error)) {
        return false;
    }
    // The bytes go to the new file first; only PutInPlace, after a full write, gives them the
    // target's name.
    if (fwrite(tga.data(), 1, tga.size(), out.file) != tga.size()) {
        *error = QuotedName(path) + ": " + strerror(errno);
        return false;
    }
    return PutInPlace(path, &out, error);
}
} // namespace

bool SaveConvertedPicture(const char *named, const char *target, PictureFit fit,
                          std::string *reason) {
    // "-": standard input, held whole first, as for a run.
    std::string held;
    // An empty path means the read failed and reason is already set; empty input still gets a
    // path.
    if (strcmp(named, "-") == 0 && (held = ReadStandardInputPicture(reason)).empty()) {
        return false;
    }
    const char *picture = held.empty() ? named : held.c_str();
    // Opened only to learn whether it can be: errno gives the reason here, and the conversion
    // below takes the path, not this handle.
    FILE *file = fopen(picture, "rbe");
    if (file == nullptr) {
        *reason = QuotedName(named) + ": " + strerror(errno);
        return false;
    }
    fclose(file);
    std::vector<uint8_t> tga;
    std::string error;
    switch (ConvertPictureFile(picture, fit, true, &tga, &error)) {
    case PictureConversion::AsItIs:
        *reason = QuotedName(named) + ": not a PNG, JPEG, GIF, WebP or TGA, nothing to convert";
        return false;
    case PictureConversion::Refused:
        *reason = QuotedName(named) + ": " + error;
        return false;
    case PictureConversion::Converted:
        break;
    }
    if (strcmp(target, "-") == 0) {
        if (!WriteWholeWithoutPipeSignal(STDOUT_FILENO, tga.data(), tga.size())) {
            *reason = std::string("--save-tga=-: standard output: ") + strerror(errno);
            return false;
        }
        return true;
    }
    if (!SaveTgaFile(target, tga, &error)) {
        *reason = "--save-tga: " + error;
        return false;
    }
    return true;
}
