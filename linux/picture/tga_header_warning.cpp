/*
 * Reads only the header of a plain file and words what is unexpected in it as one line. A file
 * that cannot be examined gives no warning.
 */
#include "linux/picture/tga_header_warning.h"

#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>

#include "desktop/quoted_name.h"
#include "picture/tga_header.h"

std::string TgaHeaderWarning(const std::string &path, const std::string &shown) {
    struct stat status;
    // Checked before fopen, which would wait on a FIFO until something writes to it.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return "";
    }
    FILE *file = fopen(path.c_str(), "rbe");
    if (file == nullptr) {
        return "";
    }
    uint8_t header[TgaHeaderBytes];
    const bool whole = fread(header, 1, sizeof header, file) == sizeof header;
    fclose(file);
    // After a short read part of the header is unset, so it is not examined.
    const std::string says = whole ? UnexpectedTgaHeader(header) : "";
    if (says.empty()) {
        return "";
    }
    return "vgaview: " + QuotedName(shown) + ": its TGA header says " + says +
           "; the program reads only 320 x 200, 24-bit, uncompressed, bottom row first "
           "(vgaview converts a TGA of any layout when it is whole and not given --as-is)";
}
