/*
 * Encodes into a stream over global memory that grows as needed, then copies the result into png.
 * The encoder wants its steps in order: stream, frame, size, format, palette, pixels, then the
 * commits. A failed step ends the work through Fail, which names the step and its code, and
 * ComHeld releases the interfaces on every path.
 */
#include "windows/win32/wic_png.h"

#include <wincodec.h>
#include <windows.h>

#include "windows/win32/com_held.h"
#include "windows/win32/wic_factory.h"

namespace {

bool Fail(const char *step, HRESULT result, std::string *error) {
    *error = std::string("the PNG encoder: ") + step + " failed (" + HresultDigits(result) + ")";
    return false;
}
} // namespace

bool EncodeIndexedPng(const uint8_t *pixels, uint32_t width, uint32_t height,
                      const uint32_t *palette, std::string *png, std::string *error) {
    ComHeld<IWICImagingFactory> factory;
    ComHeld<IStream> stream;
    ComHeld<IWICBitmapEncoder> encoder;
    ComHeld<IWICBitmapFrameEncode> frame;
    ComHeld<IPropertyBag2> options;
    ComHeld<IWICPalette> colours;
    HRESULT result = CreateWicFactory(&factory.pointer);
    if (FAILED(result)) {
        return Fail("starting", result, error);
    }
    // TRUE makes the stream free its memory at its last release, so nothing here frees it.
    if (FAILED(result = CreateStreamOnHGlobal(nullptr, TRUE, &stream.pointer)) ||
        FAILED(result =
                   factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.pointer)) ||
        FAILED(result = encoder->Initialize(stream.pointer, WICBitmapEncoderNoCache)) ||
        FAILED(result = encoder->CreateNewFrame(&frame.pointer, &options.pointer)) ||
        FAILED(result = frame->Initialize(options.pointer)) ||
        FAILED(result = frame->SetSize(width, height))) {
        return Fail("setting up", result, error);
    }
    WICPixelFormatGUID format = GUID_WICPixelFormat8bppIndexed;
    // SetPixelFormat may succeed and still put another format it supports into format, so the
    // success code alone does not prove that the pixels will be taken as indexes.
    if (FAILED(result = frame->SetPixelFormat(&format)) ||
        !IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed)) {
        return Fail("the indexed format", result, error);
    }
    WICColor entries[256];
    for (int entry = 0; entry < 256; entry++) {
        // The palette's colours carry no alpha; setting the top byte makes each opaque, so
        // 0x102030 becomes 0xff102030.
        entries[entry] = 0xff000000u | palette[entry];
    }
    if (FAILED(result = factory->CreatePalette(&colours.pointer)) ||
        FAILED(result = colours->InitializeCustom(entries, 256)) ||
        FAILED(result = frame->SetPalette(colours.pointer))) {
        return Fail("the palette", result, error);
    }
    // One byte a pixel and no padding, so the stride is the width. The frame is committed before
    // the encoder, which finishes the file.
    if (FAILED(result =
                   frame->WritePixels(height, width, width * height, const_cast<BYTE *>(pixels))) ||
        FAILED(result = frame->Commit()) || FAILED(result = encoder->Commit())) {
        return Fail("writing", result, error);
    }
    HGLOBAL memory = nullptr;
    if (FAILED(result = GetHGlobalFromStream(stream.pointer, &memory))) {
        return Fail("reading back", result, error);
    }
    // The length comes from the stream, as the memory block can be larger than what was written.
    // STATFLAG_NONAME spares a name that would have to be freed.
    STATSTG status = {};
    stream->Stat(&status, STATFLAG_NONAME);
    const void *bytes = GlobalLock(memory);
    png->assign(static_cast<const char *>(bytes), static_cast<size_t>(status.cbSize.QuadPart));
    GlobalUnlock(memory);
    return true;
}
