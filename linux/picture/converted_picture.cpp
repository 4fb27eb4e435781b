#include "linux/picture/converted_picture.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "desktop/quoted_name.h"
#include "linux/picture/decoders.h"
#include "linux/picture/picture_format.h"
#include "linux/posix/anonymous_file.h"
#include "picture/picture_converter.h"

std::string TooLargeReason(unsigned long width, unsigned long height) {
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           ", past what vgaview converts (" + std::to_string(LargestPicturePixels) + " pixels, " +
           std::to_string(LargestPictureSide) + " a side)";
}

PictureConversion ConvertPictureFile(const std::string &path, PictureFit fit,
                                     std::vector<uint8_t> *tga, std::string *reason) {
    // Only a plain file is looked into: reading a FIFO or a device would
    // take bytes the program is to read.
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return PictureConversion::AsItIs;
    }
    FILE *file = fopen(path.c_str(), "rbe");
    if (file == nullptr) {
        return PictureConversion::AsItIs; // the program meets the same refusal
    }
    uint8_t start[PictureSignatureBytes];
    const PictureFormat format = PictureFormatOf(start, fread(start, 1, sizeof start, file));
    bool (*const decode)(FILE *, PictureFit, std::string *) =
        format == PictureFormat::Png    ? DecodePngPicture
        : format == PictureFormat::Jpeg ? DecodeJpegPicture
        : format == PictureFormat::Gif  ? DecodeGifPicture
        : format == PictureFormat::Webp ? DecodeWebpPicture
                                        : nullptr;
    bool decoded = false;
    if (decode != nullptr) {
        rewind(file);
        decoded = decode(file, fit, reason);
    }
    fclose(file);
    if (format == PictureFormat::Other) {
        return PictureConversion::AsItIs;
    }
    if (!decoded) {
        return PictureConversion::Refused;
    }
    tga->resize(TgaFileBytes);
    FinishPictureConversion(tga->data());
    return PictureConversion::Converted;
}

bool ConvertPictureForProgram(const std::string &path, PictureFit fit, int *converted,
                              std::string *reason) {
    *converted = -1;
    std::vector<uint8_t> tga;
    std::string error;
    switch (ConvertPictureFile(path, fit, &tga, &error)) {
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
    return true;
}
