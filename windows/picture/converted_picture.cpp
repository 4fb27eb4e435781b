/*
 * Sorts a picture by its content and brings what it can into the picture converter. ConvertPicture
 * sends a recognised format to Decode, which feeds in rows from the Windows Imaging Component, and
 * the rest to ConvertTga, which reads from memory through ReadFromMemory. Both leave their result
 * in the converter's shared state, so FinishPictureConversion must follow a success before another
 * conversion starts. The caller's tga is written only at that point.
 */
#include "windows/picture/converted_picture.h"

#include <string.h>
#include <wincodec.h>
#include <windows.h>

#include "windows/win32/com_held.h"
#include "windows/win32/plain_file.h"
#include "windows/win32/wic_factory.h"

#include <vector>

#include "picture/exif_orientation.h"
#include "picture/picture_converter.h"
#include "picture/picture_format.h"
#include "picture/tga_decoding.h"

namespace {

// EXIF's orientation, 1 where there is none: in the first APP1 block among
// a JPEG's markers before its picture, as libjpeg's saved markers give it.
uint8_t JpegOrientation(const std::string &jpeg) {
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(jpeg.data());
    size_t at = 2; // past SOI
    // Each turn needs four bytes: 0xFF, the marker and a two-byte length, high byte first. The
    // length counts itself but not the marker, so 00 10 in the block at offset 2 means 16 bytes,
    // and the next block starts at 2 + 2 + 16 = 20.
    while (at + 4 <= jpeg.size() && bytes[at] == 0xFF) {
        const uint8_t marker = bytes[at + 1];
        const size_t length = size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        // A length under 2 could not cover its own two bytes, and the last test keeps
        // ExifOrientation inside the string.
        if (marker == 0xDA || length < 2 || at + 2 + length > jpeg.size()) {
            break; // the picture starts, or the block is cut short
        }
        // An APP1 block that gives 1 does not end the search; a later one can still turn the
        // picture.
        if (marker == 0xE1 && ExifOrientation(bytes + at + 4, length - 2) != 1) {
            return ExifOrientation(bytes + at + 4, length - 2);
        }
        at += 2 + length;
    }
    return 1;
}

std::string Failed(const char *what, HRESULT result) {
    return std::string(what) + " (Windows Imaging Component: " + HresultDigits(result) + ")";
}

// Reads the first frame into the converter one row at a time; false with the cause in reason.
// ComHeld releases on each early return what was made so far, the last made first.
bool Decode(const std::string &bytes, PictureFormat format, PictureFit fit, std::string *reason) {
    ComHeld<IWICImagingFactory> factory;
    ComHeld<IWICStream> stream;
    ComHeld<IWICBitmapDecoder> decoder;
    ComHeld<IWICBitmapFrameDecode> frame;
    ComHeld<IWICFormatConverter> converter;
    HRESULT result = CreateWicFactory(&factory.pointer);
    // The stream reads bytes in place without copying them, so the string must outlive the stream
    // and the decoder, as it does here.
    if (FAILED(result) || FAILED(result = factory->CreateStream(&stream.pointer)) ||
        FAILED(result = stream->InitializeFromMemory(
                   reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data())),
                   static_cast<DWORD>(bytes.size())))) {
        *reason = Failed("cannot start the decoder", result);
        return false;
    }
    result = factory->CreateDecoderFromStream(stream.pointer, nullptr,
                                              WICDecodeMetadataCacheOnDemand, &decoder.pointer);
    // Tested ahead of the general failure, so that a missing WebP decoder gets words the person
    // can act on.
    if (result == WINCODEC_ERR_COMPONENTNOTFOUND && format == PictureFormat::Webp) {
        *reason = "a WebP, and this Windows has no WebP decoder (the Store's WebP Image "
                  "Extensions bring one)";
        return false;
    }
    if (FAILED(result) || FAILED(result = decoder->GetFrame(0, &frame.pointer))) {
        *reason = Failed("cannot be decoded", result);
        return false;
    }
    UINT width = 0;
    UINT height = 0;
    frame->GetSize(&width, &height);
    const uint8_t orientation = format == PictureFormat::Jpeg ? JpegOrientation(bytes) : 1;
    // The size is judged before the row buffer is allocated, and StartPictureConversion must
    // succeed before rows are added.
    if (PictureTooLarge(width, height) ||
        !StartPictureConversion(width, height, orientation, fit)) {
        *reason = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                  ", past what vgaview converts";
        return false;
    }
    // Whatever the frame's own pixel format, rows come out at four bytes a pixel, which the row
    // buffer and the stride below rely on.
    if (FAILED(result = factory->CreateFormatConverter(&converter.pointer)) ||
        FAILED(result = converter->Initialize(frame.pointer, GUID_WICPixelFormat32bppRGBA,
                                              WICBitmapDitherTypeNone, nullptr, 0,
                                              WICBitmapPaletteTypeCustom))) {
        *reason = Failed("cannot be decoded", result);
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    for (UINT y = 0; y < height; y++) {
        const WICRect line = {0, static_cast<INT>(y), static_cast<INT>(width), 1};
        if (FAILED(result = converter->CopyPixels(&line, width * 4, width * 4, row.data()))) {
            *reason = Failed("cannot be decoded whole", result);
            return false;
        }
        AddPictureRow(y, row.data(), 4, 0, 1, width);
    }
    return true;
}
// A read position over a string it does not own; at never passes the string's size.
struct MemoryFile {
    const std::string *bytes;
    size_t at;
};

// Gives fewer bytes than asked at the end, then none: with 10 bytes left, a request for 18 gives
// 10 and the next gives 0.
uint32_t ReadFromMemory(void *source, uint8_t *bytes, uint32_t count) {
    MemoryFile *file = static_cast<MemoryFile *>(source);
    const size_t left = file->bytes->size() - file->at;
    const uint32_t got = static_cast<uint32_t>(left < count ? left : count);
    memcpy(bytes, file->bytes->data() + file->at, got);
    file->at += got;
    return got;
}

// A TGA is converted by our own reader when it is whole and not the
// program's own layout (any whole one, for saving); else the program reads
// it as it is (for saving, there is nothing to convert).
PictureConversion ConvertTga(const std::string &bytes, PictureFit fit, bool forSaving,
                             std::string *reason) {
    if (bytes.size() < TgaHeaderBytes) {
        return PictureConversion::AsItIs;
    }
    uint8_t header[TgaHeaderBytes];
    memcpy(header, bytes.data(), sizeof header);
    const TgaLayout layout = TgaLayoutOf(header);
    const bool leftAsItIs = layout == TgaLayout::ProgramsOwn && !forSaving;
    MemoryFile file = {&bytes, 0};
    // CutShort here also means "not tried": for NotTga, or the program's own layout when not
    // saving, the test further down then answers AsItIs.
    const TgaDecoding decoding = layout == TgaLayout::NotTga || leftAsItIs
                                     ? TgaDecoding::CutShort
                                     : DecodeTgaPicture(ReadFromMemory, &file, fit);
    if (decoding == TgaDecoding::Decoded) {
        return PictureConversion::Converted;
    }
    // A TGA cut short is passed on as it is unless it is for saving; the other decoding failures
    // are refused either way.
    if (layout == TgaLayout::NotTga || (decoding == TgaDecoding::CutShort && !forSaving)) {
        return PictureConversion::AsItIs;
    }
    *reason = decoding == TgaDecoding::TooLarge ? "the TGA is past what vgaview converts"
                                                : TgaProblemWords(decoding);
    return PictureConversion::Refused;
}
} // namespace

PictureConversion ConvertPicture(const std::string &path, const std::string *bytes, PictureFit fit,
                                 bool forSaving, std::string *tga, std::string *reason) {
    std::string read;
    if (bytes == nullptr) {
        if (!ReadPlainFile(path, static_cast<size_t>(-1), &read)) {
            return PictureConversion::AsItIs; // the program meets the same refusal
        }
        bytes = &read;
    }
    const PictureFormat format =
        PictureFormatOf(reinterpret_cast<const uint8_t *>(bytes->data()), bytes->size());
    const PictureConversion conversion =
        format == PictureFormat::Other        ? ConvertTga(*bytes, fit, forSaving, reason)
        : Decode(*bytes, format, fit, reason) ? PictureConversion::Converted
                                              : PictureConversion::Refused;
    if (conversion != PictureConversion::Converted) {
        return conversion;
    }
    // Sized first, since FinishPictureConversion writes straight into the string's storage.
    tga->resize(TgaFileBytes);
    FinishPictureConversion(reinterpret_cast<uint8_t *>(&(*tga)[0]));
    return PictureConversion::Converted;
}
