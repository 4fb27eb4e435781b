// libwebp's incremental decoder fed from the file a block at a time, its
// rows handed on as they are decoded; alpha over black. libwebp writes into
// a picture of the whole size, 3 bytes a pixel (4 with alpha): it has no
// call that gives a row and forgets it, so a WebP costs its size in memory,
// as no PNG or JPEG does. An animated WebP is refused.
// libwebp is loaded by its soname when a WebP is converted, as libjpeg-turbo
// is, so that other pictures' runs do not pay for it.
#include <dlfcn.h>
#include <webp/decode.h>

#include <vector>

#include "linux/library_symbol.h"
#include "linux/picture_decoding.h"
#include "picture/picture_converter.h"

namespace {
struct Webp {
    decltype(&WebPGetFeaturesInternal) features;
    decltype(&WebPINewRGB) newDecoder;
    decltype(&WebPIAppend) append;
    decltype(&WebPIDecGetRGB) decodedRows;
    decltype(&WebPIDelete) destroy;
};

// Loaded once and kept, for the one picture a run converts.
const Webp *LoadWebp(std::string *error) {
    static Webp webp;
    static void *library = nullptr;
    if (library != nullptr) {
        return &webp;
    }
    void *loaded = dlopen(VGAVIEW_WEBP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr) {
        *error = std::string("cannot load libwebp to decode the WebP: ") + dlerror();
        return nullptr;
    }
    if (!FindLibraryCall(loaded, "WebPGetFeaturesInternal", &webp.features) ||
        !FindLibraryCall(loaded, "WebPINewRGB", &webp.newDecoder) ||
        !FindLibraryCall(loaded, "WebPIAppend", &webp.append) ||
        !FindLibraryCall(loaded, "WebPIDecGetRGB", &webp.decodedRows) ||
        !FindLibraryCall(loaded, "WebPIDelete", &webp.destroy)) {
        *error = std::string("cannot use libwebp to decode the WebP: ") + dlerror();
        dlclose(loaded);
        return nullptr;
    }
    library = loaded;
    return &webp;
}

const size_t BlockBytes = 64 * 1024;

std::string Undecodable(VP8StatusCode status) {
    const char *words = status == VP8_STATUS_NOT_ENOUGH_DATA || status == VP8_STATUS_SUSPENDED
                            ? "the file ends early"
                        : status == VP8_STATUS_OUT_OF_MEMORY       ? "out of memory"
                        : status == VP8_STATUS_UNSUPPORTED_FEATURE ? "a feature libwebp lacks"
                                                                   : "its data is corrupt";
    return std::string("the WebP cannot be decoded (") + words + ")";
}

// Rows from `from` up to what the decoder has finished; the next row to give.
int GiveRows(const Webp &library, WebPIDecoder *decoder, uint32_t channels, int from) {
    int decoded = 0, width = 0, height = 0, stride = 0;
    const uint8_t *rows = library.decodedRows(decoder, &decoded, &width, &height, &stride);
    for (int y = from; rows != nullptr && y < decoded; y++) {
        AddPictureRow(uint32_t(y), rows + size_t(y) * size_t(stride), channels, 0, 1,
                      uint32_t(width));
    }
    return rows != nullptr ? decoded : from;
}

bool ReadRows(const Webp &library, FILE *file, WebPIDecoder **decoder, std::string *reason) {
    std::vector<uint8_t> block(BlockBytes);
    size_t length = fread(block.data(), 1, block.size(), file);
    WebPBitstreamFeatures features;
    const VP8StatusCode header =
        library.features(block.data(), length, &features, WEBP_DECODER_ABI_VERSION);
    if (header != VP8_STATUS_OK) {
        *reason = Undecodable(header);
        return false;
    }
    if (features.has_animation) {
        *reason = "the WebP is animated, which vgaview does not convert";
        return false;
    }
    if (!StartPictureConversion(uint32_t(features.width), uint32_t(features.height), 1)) {
        *reason = TooLargeReason(uint32_t(features.width), uint32_t(features.height));
        return false;
    }
    const uint32_t channels = features.has_alpha ? 4 : 3;
    *decoder = library.newDecoder(channels == 4 ? MODE_RGBA : MODE_RGB, nullptr, 0, 0);
    if (*decoder == nullptr) {
        *reason = Undecodable(VP8_STATUS_OUT_OF_MEMORY);
        return false;
    }
    int given = 0;
    for (;;) {
        const VP8StatusCode status = library.append(*decoder, block.data(), length);
        given = GiveRows(library, *decoder, channels, given);
        if (status == VP8_STATUS_OK) {
            return true;
        }
        length = fread(block.data(), 1, block.size(), file);
        if (status != VP8_STATUS_SUSPENDED || length == 0) {
            *reason = Undecodable(status);
            return false;
        }
    }
}
} // namespace

bool DecodeWebpPicture(FILE *file, std::string *reason) {
    const Webp *library = LoadWebp(reason);
    if (library == nullptr) {
        return false;
    }
    WebPIDecoder *decoder = nullptr;
    const bool read = ReadRows(*library, file, &decoder, reason);
    if (decoder != nullptr) {
        library->destroy(decoder);
    }
    return read;
}
