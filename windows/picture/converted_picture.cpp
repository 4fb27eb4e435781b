#include "windows/picture/converted_picture.h"

#include <propidl.h>
#include <stdio.h>
#include <wincodec.h>
#include <windows.h>

#include "windows/win32/com_held.h"
#include "windows/win32/plain_file.h"

#include <vector>

#include "picture/picture_converter.h"
#include "picture/picture_format.h"

namespace {

// EXIF's orientation, 1 where there is none: in a JPEG's APP1 block.
uint8_t Orientation(IWICBitmapFrameDecode *frame) {
    ComHeld<IWICMetadataQueryReader> metadata;
    if (FAILED(frame->GetMetadataQueryReader(&metadata.pointer))) {
        return 1;
    }
    PROPVARIANT value;
    PropVariantInit(&value);
    uint8_t orientation = 1;
    if (SUCCEEDED(metadata->GetMetadataByName(L"/app1/ifd/{ushort=274}", &value)) &&
        value.vt == VT_UI2 && value.uiVal >= 1 && value.uiVal <= 8) {
        orientation = static_cast<uint8_t>(value.uiVal);
    }
    PropVariantClear(&value);
    return orientation;
}

std::string Failed(const char *what, HRESULT result) {
    char code[16];
    snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(result));
    return std::string(what) + " (Windows Imaging Component: " + code + ")";
}

bool Decode(const std::string &bytes, PictureFormat format, PictureFit fit, std::string *reason) {
    ComHeld<IWICImagingFactory> factory;
    ComHeld<IWICStream> stream;
    ComHeld<IWICBitmapDecoder> decoder;
    ComHeld<IWICBitmapFrameDecode> frame;
    ComHeld<IWICFormatConverter> converter;
    HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(&factory.pointer));
    if (FAILED(result) || FAILED(result = factory->CreateStream(&stream.pointer)) ||
        FAILED(result = stream->InitializeFromMemory(
                   reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data())),
                   static_cast<DWORD>(bytes.size())))) {
        *reason = Failed("cannot start the decoder", result);
        return false;
    }
    result = factory->CreateDecoderFromStream(stream.pointer, nullptr,
                                              WICDecodeMetadataCacheOnDemand, &decoder.pointer);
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
    const uint8_t orientation = format == PictureFormat::Jpeg ? Orientation(frame.pointer) : 1;
    if (PictureTooLarge(width, height) ||
        !StartPictureConversion(width, height, orientation, fit)) {
        *reason = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                  ", past what vgaview converts";
        return false;
    }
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
} // namespace

PictureConversion ConvertPicture(const std::string &path, const std::string *bytes, PictureFit fit,
                                 std::string *tga, std::string *reason) {
    std::string read;
    if (bytes == nullptr) {
        if (!ReadPlainFile(path, static_cast<size_t>(-1), &read)) {
            return PictureConversion::AsItIs; // the program meets the same refusal
        }
        bytes = &read;
    }
    const PictureFormat format =
        PictureFormatOf(reinterpret_cast<const uint8_t *>(bytes->data()), bytes->size());
    if (format == PictureFormat::Other) {
        return PictureConversion::AsItIs;
    }
    if (!Decode(*bytes, format, fit, reason)) {
        return PictureConversion::Refused;
    }
    tga->resize(TgaFileBytes);
    FinishPictureConversion(reinterpret_cast<uint8_t *>(&(*tga)[0]));
    return PictureConversion::Converted;
}
