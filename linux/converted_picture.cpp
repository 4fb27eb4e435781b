/*
 * Recognises a picture file by its first bytes, decodes it and builds the program's TGA in memory.
 * ConvertPictureFile is the core: the two entry points after it either save its bytes under a name
 * or put them in an unnamed memory file for the DOS drive. The decoders return no pixels; they
 * leave them in the picture converter, and FinishPictureConversion turns that shared state into
 * the TGA, so each conversion must be finished before another decode begins.
 */
#include "linux/converted_picture.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "linux/dos_drive.h"
#include "linux/new_file.h"
#include "linux/picture_decoding.h"
#include "picture/picture_converter.h"
#include "picture/tga_header.h"

namespace {
const uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const uint8_t JpegSignature[] = {0xff, 0xd8, 0xff};
const char *const GifSignatures[] = {"GIF87a", "GIF89a"};
// "RIFF", the chunk's length, then "WEBP".
const size_t SignatureBytes = 12;

// The length is tested before memcmp, so bytes that were not read are never compared. Looking for
// 4 bytes at 8 needs a length of 12: a file of 10 bytes simply does not match.
bool Starts(const uint8_t *start, size_t length, const void *signature, size_t bytes,
            size_t at = 0) {
    return length >= at + bytes && memcmp(start + at, signature, bytes) == 0;
}

// A file that reads as the bytes, with no name (a memfd): the descriptor,
// or -1 with errno set.
int BytesAsFile(const std::vector<uint8_t> &bytes) {
    const int descriptor = memfd_create("train.tga", MFD_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    // write may take fewer bytes than asked, so each turn goes on from at; an interrupted call is
    // repeated.
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t written = write(descriptor, bytes.data() + at, bytes.size() - at);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so EIO stands for it. The error is kept across
            // close, which may overwrite errno, because the caller prints it.
            const int error = written < 0 ? errno : EIO;
            close(descriptor);
            errno = error;
            return -1;
        }
        at += static_cast<size_t>(written);
    }
    // The caller owns the descriptor. Its offset is at the end of the bytes, so reading through it
    // directly needs a seek first.
    return descriptor;
}

// tga written as a new file renamed into place; false with the reason.
bool SaveTgaFile(const std::string &path, const std::vector<uint8_t> &tga, std::string *error) {
    NewFile out;
    if (!CreateBeside(path, &out, error)) {
        return false;
    }
    if (fwrite(tga.data(), 1, tga.size(), out.file) != tga.size()) {
        *error = path + ": " + strerror(errno);
        return false;
    }
    return PutInPlace(path, &out, error);
}
} // namespace

PictureFormat PictureFormatOf(const uint8_t *start, size_t length) {
    if (Starts(start, length, PngSignature, sizeof PngSignature)) {
        return PictureFormat::Png;
    }
    if (Starts(start, length, JpegSignature, sizeof JpegSignature)) {
        return PictureFormat::Jpeg;
    }
    for (const char *gif : GifSignatures) {
        if (Starts(start, length, gif, 6)) {
            return PictureFormat::Gif;
        }
    }
    // Other kinds of file, such as WAV, start with RIFF too, so the name at offset 8 decides; the
    // length in bytes 4 to 7 is not looked at.
    if (Starts(start, length, "RIFF", 4) && Starts(start, length, "WEBP", 4, 8)) {
        return PictureFormat::Webp;
    }
    return PictureFormat::Other;
}

std::string TooLargeReason(unsigned long width, unsigned long height) {
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           ", past what vgaview converts (" + std::to_string(LargestPicturePixels) + " pixels, " +
           std::to_string(LargestPictureSide) + " a side)";
}

PictureConversion ConvertPictureFile(const std::string &path, std::vector<uint8_t> *tga,
                                     std::string *reason) {
    // Only a plain file is looked into: reading a FIFO or a device would
    // take bytes the program is to read.
    struct stat status;
    // stat follows symbolic links, so a link to a plain file is converted. A missing file also
    // counts as AsItIs, not as a refusal.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return PictureConversion::AsItIs;
    }
    FILE *file = fopen(path.c_str(), "rbe");
    if (file == nullptr) {
        return PictureConversion::AsItIs; // the program meets the same refusal
    }
    uint8_t start[SignatureBytes];
    // The count fread returns goes along as the length: in a file shorter than 12 bytes the rest
    // of start is uninitialised and must not be compared.
    const PictureFormat format = PictureFormatOf(start, fread(start, 1, sizeof start, file));
    bool (*const decode)(FILE *, std::string *) =
        format == PictureFormat::Png    ? DecodePngPicture
        : format == PictureFormat::Jpeg ? DecodeJpegPicture
        : format == PictureFormat::Gif  ? DecodeGifPicture
        : format == PictureFormat::Webp ? DecodeWebpPicture
                                        : nullptr;
    bool decoded = false;
    if (decode != nullptr) {
        // The signature was read from the same stream, and the decoder needs the file from its
        // first byte.
        rewind(file);
        decoded = decode(file, reason);
    }
    fclose(file);
    // Tested before decoded, which is false both for an unknown format and for a failed decode;
    // only the latter is a refusal with a reason.
    if (format == PictureFormat::Other) {
        return PictureConversion::AsItIs;
    }
    if (!decoded) {
        return PictureConversion::Refused;
    }
    // The vector is sized first because FinishPictureConversion gets only a bare pointer. Until
    // here tga is untouched, so the other results leave it as the caller had it.
    tga->resize(TgaFileBytes);
    FinishPictureConversion(tga->data());
    return PictureConversion::Converted;
}

std::string TgaHeaderWarning(const std::string &path, const std::string &shown) {
    struct stat status;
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
    // A file too short for a whole header gets no warning, as its header bytes would be partly
    // unset.
    const std::string says = whole ? UnexpectedTgaHeader(header) : "";
    if (says.empty()) {
        return "";
    }
    return "vgaview: " + shown + ": its TGA header says " + says +
           "; the program reads only 320 x 200, 24-bit, uncompressed, bottom row first "
           "(give vgaview a PNG, JPEG, GIF or WebP of it to have it converted)";
}

int SaveConvertedPicture(const char *picture, const char *target) {
    // Opened only to report why it cannot be read: ConvertPictureFile answers AsItIs for that,
    // which would be told below as a wrong format.
    FILE *file = fopen(picture, "rbe");
    if (file == nullptr) {
        fprintf(stderr, "vgaview: %s: %s\n", picture, strerror(errno));
        return 1;
    }
    fclose(file);
    std::vector<uint8_t> tga;
    std::string error;
    switch (ConvertPictureFile(picture, &tga, &error)) {
    case PictureConversion::AsItIs:
        fprintf(stderr, "vgaview: %s: not a PNG, JPEG, GIF or WebP, nothing to convert\n", picture);
        return 1;
    case PictureConversion::Refused:
        fprintf(stderr, "vgaview: %s: %s\n", picture, error.c_str());
        return 1;
    case PictureConversion::Converted:
        break;
    }
    if (!SaveTgaFile(target, tga, &error)) {
        fprintf(stderr, "vgaview: --save-tga: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// True with *converted false means the program reads the file itself.
bool ConvertPictureForProgram(const std::string &path, bool *converted) {
    *converted = false;
    std::vector<uint8_t> tga;
    std::string error;
    switch (ConvertPictureFile(path, &tga, &error)) {
    case PictureConversion::AsItIs:
        return true;
    case PictureConversion::Refused:
        fprintf(stderr, "vgaview: %s: %s\n", path.c_str(), error.c_str());
        return false;
    case PictureConversion::Converted:
        break;
    }
    const int bytes = BytesAsFile(tga);
    if (bytes < 0) {
        fprintf(stderr, "vgaview: %s: cannot hold the converted picture: %s\n", path.c_str(),
                strerror(errno));
        return false;
    }
    // The descriptor stays open here, since the drive serves the picture from it after this
    // returns.
    ServeMountedPictureFrom(bytes);
    *converted = true;
    return true;
}
