/*
 * Turns a picture file into the TGA the program reads, or tells the caller to leave the file alone
 * or refuse it. ConvertPictureFile picks a decoder by the file's first bytes, the decoder feeds
 * the converter, and FinishPictureConversion then fills in the TGA. The converter is called
 * without a handle, so one conversion has to be finished before another starts.
 * ConvertPictureForProgram puts the result into an anonymous file.
 */
#include "linux/picture/converted_picture.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "desktop/quoted_name.h"
#include "linux/picture/decoders.h"
#include "linux/posix/anonymous_file.h"
#include "picture/picture_converter.h"
#include "picture/picture_format.h"
#include "picture/tga_decoding.h"

namespace {
// The read callback for DecodeTgaPicture. A short count, at the end of the file or on an error, is
// passed on as it is.
uint32_t ReadFromFile(void *file, uint8_t *bytes, uint32_t count) {
    return static_cast<uint32_t>(fread(bytes, 1, count, static_cast<FILE *>(file)));
}

// A whole TGA of another layout than the program's (of any, for saving)
// decoded into the converter; no TGA, the program's own layout and a TGA
// cut short are the program's to read as they are (refused, for saving:
// there is nothing whole to convert).
PictureConversion DecodeTgaFile(FILE *file, PictureFit fit, bool forSaving, std::string *reason) {
    // Kept beyond the layout check because a too-large refusal takes the size from it: width in
    // bytes 12 and 13, height in 14 and 15, low byte first, so 64 and 1 make 320.
    uint8_t header[TgaHeaderBytes];
    // A file shorter than a header is no TGA, and its partly filled header is never examined.
    const bool whole = fread(header, 1, sizeof header, file) == sizeof header;
    const TgaLayout layout = whole ? TgaLayoutOf(header) : TgaLayout::NotTga;
    if (layout == TgaLayout::NotTga || (layout == TgaLayout::ProgramsOwn && !forSaving)) {
        return PictureConversion::AsItIs;
    }
    // The header has been consumed, and the decoder reads the file from its first byte.
    rewind(file);
    const TgaDecoding decoding = DecodeTgaPicture(ReadFromFile, file, fit);
    if (decoding == TgaDecoding::Decoded) {
        return PictureConversion::Converted;
    }
    if (decoding == TgaDecoding::CutShort && !forSaving) {
        return PictureConversion::AsItIs;
    }
    *reason = decoding == TgaDecoding::TooLarge
                  ? TooLargeReason(header[12] | uint32_t(header[13]) << 8,
                                   header[14] | uint32_t(header[15]) << 8)
                  : TgaProblemWords(decoding);
    return PictureConversion::Refused;
}
} // namespace

std::string TooLargeReason(unsigned long width, unsigned long height) {
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           ", past what vgaview converts (" + std::to_string(LargestPicturePixels) + " pixels, " +
           std::to_string(LargestPictureSide) + " a side)";
}

PictureConversion ConvertPictureFile(const std::string &path, PictureFit fit, bool forSaving,
                                     std::vector<uint8_t> *tga, std::string *reason) {
    // Only a plain file is looked into: reading a FIFO or a device would
    // take bytes the program is to read.
    struct stat status;
    // A path that cannot be examined also counts as AsItIs, so a missing file is not reported
    // here.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return PictureConversion::AsItIs;
    }
    FILE *file = fopen(path.c_str(), "rbe");
    if (file == nullptr) {
        return PictureConversion::AsItIs; // the program meets the same refusal
    }
    uint8_t start[PictureSignatureBytes];
    // The count read goes along with the bytes, so a file shorter than a signature is judged only
    // by what it holds.
    const PictureFormat format = PictureFormatOf(start, fread(start, 1, sizeof start, file));
    // TGA has no signature at its start, so null covers both a TGA and an unknown file;
    // DecodeTgaFile tells them apart.
    bool (*const decode)(FILE *, PictureFit, std::string *) =
        format == PictureFormat::Png    ? DecodePngPicture
        : format == PictureFormat::Jpeg ? DecodeJpegPicture
        : format == PictureFormat::Gif  ? DecodeGifPicture
        : format == PictureFormat::Webp ? DecodeWebpPicture
                                        : nullptr;
    rewind(file);
    const PictureConversion conversion = decode == nullptr
                                             ? DecodeTgaFile(file, fit, forSaving, reason)
                                         : decode(file, fit, reason) ? PictureConversion::Converted
                                                                     : PictureConversion::Refused;
    // Closed before the outcome is looked at, so each result passes through here.
    fclose(file);
    if (conversion != PictureConversion::Converted) {
        return conversion;
    }
    // Sized before the call, which gets only a bare pointer to write through. Without a
    // conversion, tga is left as the caller gave it.
    tga->resize(TgaFileBytes);
    FinishPictureConversion(tga->data());
    return PictureConversion::Converted;
}

bool ConvertPictureForProgram(const std::string &path, PictureFit fit, int *converted,
                              std::string *reason) {
    *converted = -1;
    std::vector<uint8_t> tga;
    std::string error;
    // With forSaving false, a TGA of the program's own layout comes back AsItIs: the result is
    // true and *converted stays -1.
    switch (ConvertPictureFile(path, fit, false, &tga, &error)) {
    case PictureConversion::AsItIs:
        return true;
    case PictureConversion::Refused:
        *reason = QuotedName(path) + ": " + error;
        return false;
    case PictureConversion::Converted:
        break;
    }
    *converted = AnonymousFileOf("train.tga", tga.data(), tga.size());
    if (*converted < 0) {
        *reason = QuotedName(path) + ": cannot hold the converted picture: " + strerror(errno);
        return false;
    }
    // The descriptor is left open for the caller, who has the picture served from it.
    return true;
}
