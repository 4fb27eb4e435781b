// libwebp's incremental decoder, its rows handed on as they are decoded;
// alpha over black. libwebp writes into a picture of the whole size, 3
// bytes a pixel (4 with alpha): it has no call that gives a row and
// forgets it, so a WebP costs its size in memory, as no other format does.
// A still WebP is fed from the file a block at a time. Of an animated one,
// libwebpdemux finds the first frame, which lies on a black canvas of the
// file's canvas size, as a GIF's first frame on its screen; the demuxer
// wants the whole file in memory.
// libwebp and libwebpdemux are loaded by their sonames when a WebP (an
// animated one) is converted, as libjpeg-turbo is, so that other pictures'
// runs do not pay for them.
#include <webp/decode.h>
#include <webp/demux.h>

#include <vector>

#include "linux/picture/decoders.h"
#include "linux/posix/loaded_library.h"
#include "picture/picture_converter.h"

namespace {
struct Webp {
    decltype(&WebPGetFeaturesInternal) features;
    decltype(&WebPINewRGB) newDecoder;
    decltype(&WebPIAppend) append;
    decltype(&WebPIDecGetRGB) decodedRows;
    decltype(&WebPIDelete) destroy;
};

struct WebpDemux {
    decltype(&WebPDemuxInternal) open;
    decltype(&WebPDemuxGetI) feature;
    decltype(&WebPDemuxGetFrame) frame;
    decltype(&WebPDemuxReleaseIterator) releaseFrame;
    decltype(&WebPDemuxDelete) close;
};

// Loaded once and kept, for the one picture a run converts.
const Webp *LoadWebp(std::string *error) {
    return LoadLibraryOnce<Webp>(
        VGAVIEW_WEBP_SONAME,
        [](void *library, Webp *webp) {
            return FindLibraryCall(library, "WebPGetFeaturesInternal", &webp->features) &&
                   FindLibraryCall(library, "WebPINewRGB", &webp->newDecoder) &&
                   FindLibraryCall(library, "WebPIAppend", &webp->append) &&
                   FindLibraryCall(library, "WebPIDecGetRGB", &webp->decodedRows) &&
                   FindLibraryCall(library, "WebPIDelete", &webp->destroy);
        },
        "cannot load libwebp to decode the WebP: ", "cannot use libwebp to decode the WebP: ",
        error);
}

const WebpDemux *LoadWebpDemux(std::string *error) {
    return LoadLibraryOnce<WebpDemux>(
        VGAVIEW_WEBPDEMUX_SONAME,
        [](void *library, WebpDemux *demux) {
            return FindLibraryCall(library, "WebPDemuxInternal", &demux->open) &&
                   FindLibraryCall(library, "WebPDemuxGetI", &demux->feature) &&
                   FindLibraryCall(library, "WebPDemuxGetFrame", &demux->frame) &&
                   FindLibraryCall(library, "WebPDemuxReleaseIterator", &demux->releaseFrame) &&
                   FindLibraryCall(library, "WebPDemuxDelete", &demux->close);
        },
        "cannot load libwebpdemux to decode the animated WebP: ",
        "cannot use libwebpdemux to decode the animated WebP: ", error);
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

// Where the decoded picture lies: at (left, top) of a black canvas.
struct Placement {
    uint32_t left, top, canvasWidth, canvasHeight;
};

// Rows from `from` up to what the decoder has finished, each with the
// canvas black on either side; the next row to give.
int GiveRows(const Webp &library, WebPIDecoder *decoder, uint32_t channels, const Placement &place,
             const std::vector<uint8_t> &black, int from) {
    int decoded = 0, width = 0, height = 0, stride = 0;
    const uint8_t *rows = library.decodedRows(decoder, &decoded, &width, &height, &stride);
    for (int y = from; rows != nullptr && y < decoded; y++) {
        const uint32_t row = place.top + uint32_t(y), right = place.left + uint32_t(width);
        AddPictureRow(row, rows + size_t(y) * size_t(stride), channels, place.left, 1,
                      uint32_t(width));
        AddPictureRow(row, black.data(), 3, 0, 1, place.left);
        AddPictureRow(row, black.data(), 3, right, 1, place.canvasWidth - right);
    }
    return rows != nullptr ? decoded : from;
}

// The picture of `features` decoded from its first `length` bytes at
// `start` (then from `file`, while there is more of it) onto its place on
// the canvas.
bool DecodeOnto(const Webp &library, const WebPBitstreamFeatures &features, const Placement &place,
                PictureFit fit, const uint8_t *start, size_t length, FILE *file,
                std::string *reason) {
    const uint32_t width = uint32_t(features.width), height = uint32_t(features.height);
    if (place.left + width > place.canvasWidth || place.top + height > place.canvasHeight) {
        *reason = Undecodable(VP8_STATUS_BITSTREAM_ERROR); // a frame off its canvas
        return false;
    }
    if (!StartPictureConversion(place.canvasWidth, place.canvasHeight, 1, fit)) {
        *reason = TooLargeReason(place.canvasWidth, place.canvasHeight);
        return false;
    }
    const std::vector<uint8_t> black(size_t(place.canvasWidth) * 3, 0);
    for (uint32_t y = 0; y < place.canvasHeight; y++) {
        if (y < place.top || y >= place.top + height) {
            AddPictureRow(y, black.data(), 3, 0, 1, place.canvasWidth);
        }
    }
    const uint32_t channels = features.has_alpha ? 4 : 3;
    WebPIDecoder *decoder = library.newDecoder(channels == 4 ? MODE_RGBA : MODE_RGB, nullptr, 0, 0);
    if (decoder == nullptr) {
        *reason = Undecodable(VP8_STATUS_OUT_OF_MEMORY);
        return false;
    }
    std::vector<uint8_t> block;
    int given = 0;
    for (;;) {
        const VP8StatusCode status = library.append(decoder, start, length);
        given = GiveRows(library, decoder, channels, place, black, given);
        if (status == VP8_STATUS_OK) {
            library.destroy(decoder);
            return true;
        }
        block.resize(file != nullptr ? BlockBytes : 0);
        length = block.empty() ? 0 : fread(block.data(), 1, block.size(), file);
        start = block.data();
        if (status != VP8_STATUS_SUSPENDED || length == 0) {
            library.destroy(decoder);
            *reason = Undecodable(status);
            return false;
        }
    }
}

// The first frame of an animated WebP, the whole file in `data`.
bool DecodeFirstFrame(const Webp &library, std::vector<uint8_t> *data, FILE *file, PictureFit fit,
                      std::string *reason) {
    const WebpDemux *demux = LoadWebpDemux(reason);
    if (demux == nullptr) {
        return false;
    }
    for (size_t read = data->size(); read > 0;) { // the rest of the file
        data->resize(data->size() + BlockBytes);
        read = fread(data->data() + data->size() - BlockBytes, 1, BlockBytes, file);
        data->resize(data->size() - BlockBytes + read);
    }
    const WebPData whole = {data->data(), data->size()};
    // Partial, so that a file cut after its first frame still shows it, as
    // a GIF's does.
    WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
    WebPDemuxer *demuxer = demux->open(&whole, 1, &state, WEBP_DEMUX_ABI_VERSION);
    if (demuxer == nullptr || state == WEBP_DEMUX_PARSE_ERROR) {
        if (demuxer != nullptr) {
            demux->close(demuxer);
        }
        *reason = Undecodable(VP8_STATUS_BITSTREAM_ERROR);
        return false;
    }
    WebPIterator frame;
    bool decoded = false;
    if (!demux->frame(demuxer, 1, &frame)) {
        *reason = state == WEBP_DEMUX_DONE ? "the WebP holds no picture"
                                           : Undecodable(VP8_STATUS_NOT_ENOUGH_DATA);
    } else if (!frame.complete) {
        *reason = Undecodable(VP8_STATUS_NOT_ENOUGH_DATA);
        demux->releaseFrame(&frame);
    } else {
        WebPBitstreamFeatures features;
        const VP8StatusCode header = library.features(frame.fragment.bytes, frame.fragment.size,
                                                      &features, WEBP_DECODER_ABI_VERSION);
        const Placement place = {uint32_t(frame.x_offset), uint32_t(frame.y_offset),
                                 demux->feature(demuxer, WEBP_FF_CANVAS_WIDTH),
                                 demux->feature(demuxer, WEBP_FF_CANVAS_HEIGHT)};
        if (header != VP8_STATUS_OK) {
            *reason = Undecodable(header);
        } else {
            decoded = DecodeOnto(library, features, place, fit, frame.fragment.bytes,
                                 frame.fragment.size, nullptr, reason);
        }
        demux->releaseFrame(&frame);
    }
    demux->close(demuxer);
    return decoded;
}
} // namespace

bool DecodeWebpPicture(FILE *file, PictureFit fit, std::string *reason) {
    const Webp *library = LoadWebp(reason);
    if (library == nullptr) {
        return false;
    }
    std::vector<uint8_t> block(BlockBytes);
    block.resize(fread(block.data(), 1, block.size(), file));
    WebPBitstreamFeatures features;
    const VP8StatusCode header =
        library->features(block.data(), block.size(), &features, WEBP_DECODER_ABI_VERSION);
    if (header != VP8_STATUS_OK) {
        *reason = Undecodable(header);
        return false;
    }
    if (features.has_animation) {
        return DecodeFirstFrame(*library, &block, file, fit, reason);
    }
    const Placement place = {0, 0, uint32_t(features.width), uint32_t(features.height)};
    return DecodeOnto(*library, features, place, fit, block.data(), block.size(), file, reason);
}
