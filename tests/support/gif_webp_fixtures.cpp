/*
 * Builds GIF and WebP files in memory and pairs each with the 320 x 200 RGB rows its conversion
 * must give. For a GIF, one index function of (x, y) is the common source: WriteGif encodes it as
 * palette indices while Expected turns it into colours through the same Entry, so the two sides
 * cannot drift apart. The WebPs come from PNG pictures or from the animation encoder and carry the
 * expected rows directly. GifAndWebpCases gathers the pairs. A library failure ends in a
 * std::runtime_error, so a broken fixture is not taken for a converter fault.
 */
#include "gif_webp_fixtures.h"

#include <gif_lib.h>
#include <string.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <stdexcept>

#include "converter_pictures.h"
#include "picture_fixtures.h"

namespace {
struct Frame {
    uint32_t left, top, width, height;
    bool interlaced;
    int transparent; // an index, or -1
    // Called with x and y counted from the frame's own top left corner, not the screen's. It is a
    // plain function pointer, so a lambda given here cannot capture anything.
    uint8_t (*index)(uint32_t x, uint32_t y);
};

// giflib's output callback: UserData is the vector WriteGif gave to EGifOpen. Returning the full
// length tells giflib that the write succeeded.
int Append(GifFileType *gif, const GifByteType *bytes, int length) {
    std::vector<uint8_t> *file = static_cast<std::vector<uint8_t> *>(gif->UserData);
    file->insert(file->end(), bytes, bytes + length);
    return length;
}

// The palette of every GIF here: each channel different.
void Entry(uint32_t i, uint8_t *p) {
    p[0] = static_cast<uint8_t>(i);
    p[1] = static_cast<uint8_t>(255 - i);
    p[2] = static_cast<uint8_t>(i * 3);
}

// Frames on a screen of width x height, with the palette above.
std::vector<uint8_t> WriteGif(uint32_t width, uint32_t height, const std::vector<Frame> &frames) {
    std::vector<uint8_t> file;
    int error = 0;
    GifFileType *gif = EGifOpen(&file, Append, &error);
    if (gif == nullptr) {
        throw std::runtime_error("giflib cannot write");
    }
    GifColorType colours[256];
    for (uint32_t i = 0; i < 256; i++) {
        uint8_t p[3];
        Entry(i, p);
        colours[i] = {p[0], p[1], p[2]};
    }
    ColorMapObject *palette = GifMakeMapObject(256, colours);
    // Must come before the screen descriptor, because giflib writes the version stamp along with
    // it, and the graphics control extensions below belong to GIF89a.
    EGifSetGifVersion(gif, true);
    // Once a call fails, written stays false and && skips the later ones, so the loops need no
    // early exit and the palette and gif are still released below.
    bool written = EGifPutScreenDesc(gif, int(width), int(height), 8, 0, palette) == GIF_OK;
    for (const Frame &frame : frames) {
        // The delay of 10 is in hundredths of a second. A transparent index of -1 is giflib's own
        // value for none.
        GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 10, frame.transparent};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // A graphics control extension applies to the image that follows it, so it goes out before
        // the frame's descriptor.
        written = written && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
        written =
            written && EGifPutImageDesc(gif, int(frame.left), int(frame.top), int(frame.width),
                                        int(frame.height), frame.interlaced, nullptr) == GIF_OK;
        // giflib writes rows in the order given: an interlaced frame's in
        // its passes' order.
        std::vector<uint32_t> order;
        // A frame 10 rows high goes out as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. The index
        // function still gets the row's place in the picture, so interlacing does not change what
        // is shown.
        const uint32_t starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < (frame.interlaced ? 4 : 1); pass++) {
            for (uint32_t y = frame.interlaced ? starts[pass] : 0; y < frame.height;
                 y += frame.interlaced ? steps[pass] : 1) {
                order.push_back(y);
            }
        }
        std::vector<GifPixelType> line(frame.width);
        for (uint32_t y : order) {
            for (uint32_t x = 0; x < frame.width; x++) {
                line[x] = frame.index(x, y);
            }
            written = written && EGifPutLine(gif, line.data(), int(frame.width)) == GIF_OK;
        }
    }
    GifFreeMapObject(palette);
    // Closing writes the trailer through Append and frees gif, so file is complete only after it.
    // It stands first in the condition so that it also runs when an earlier write failed.
    if (EGifCloseFile(gif, &error) != GIF_OK || !written) {
        throw std::runtime_error("giflib could not write the GIF");
    }
    return file;
}

// The sum wraps at 256: (200, 100) gives 300 - 256 = 44, whose palette colour is (44, 211, 132).
uint8_t Diagonal(uint32_t x, uint32_t y) {
    return static_cast<uint8_t>(x + y);
}

// Diagonal gives 7 where x + y is 7 or 263, so on 320 x 200 two thin diagonals are transparent.
// Ignoring transparency would show them as (7, 248, 21) instead of black.
const int Clear = 7; // the transparent index where there is one

// 320 x 200 rows of the palette's colours from index(x, y), transparent
// index or none shown black.
template <typename Index> std::vector<uint8_t> Expected(Index index, int transparent) {
    std::vector<uint8_t> rgb(PictureRows * PictureRowBytes);
    for (uint32_t y = 0; y < PictureRows; y++) {
        for (uint32_t x = 0; x < PictureColumns; x++) {
            // An int, so that an index function can return -1 for a place no frame covers. The
            // rows start as zeros, so a skipped pixel is already black.
            const int i = index(x, y);
            if (i >= 0 && i != transparent) {
                Entry(uint32_t(i), &rgb[y * PictureRowBytes + x * 3]);
            }
        }
    }
    return rgb;
}

// Takes 8-bit samples without row padding, as RGBA for colour type 6 and as RGB for anything else.
// Callers must keep other depths and types away.
std::vector<uint8_t> LosslessWebp(const PngFixture &picture) {
    const int channels = picture.colourType == 6 ? 4 : 3;
    uint8_t *out = nullptr;
    const int stride = int(picture.width) * channels;
    const size_t size = channels == 4
                            ? WebPEncodeLosslessRGBA(picture.samples.data(), int(picture.width),
                                                     int(picture.height), stride, &out)
                            : WebPEncodeLosslessRGB(picture.samples.data(), int(picture.width),
                                                    int(picture.height), stride, &out);
    if (size == 0) {
        throw std::runtime_error("libwebp could not write the WebP");
    }
    // libwebp allocated out, so the bytes are copied and the buffer goes back through WebPFree.
    std::vector<uint8_t> file(out, out + size);
    WebPFree(out);
    return file;
}
// Two lossless frames of 320 x 200 by libwebpmux's animation encoder: the
// pattern in the rectangle (30, 40) to (130, 90), clear elsewhere, which
// the encoder keeps as a frame of that rectangle alone; then a grey canvas.
std::vector<uint8_t> AnimatedWebp() {
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) {
        throw std::runtime_error("libwebpmux is not the version built against");
    }
    config.lossless = 1;
    WebPAnimEncoder *encoder = WebPAnimEncoderNew(320, 200, &options);
    // All zeros is transparent black. Frame 0 fills in only the rectangle; frame 1 then overwrites
    // every pixel with opaque grey.
    std::vector<uint8_t> rgba(320 * 200 * 4, 0);
    bool written = encoder != nullptr;
    for (int frame = 0; frame < 2; frame++) {
        for (uint32_t y = 0; y < 200; y++) {
            for (uint32_t x = 0; x < 320; x++) {
                uint8_t *p = &rgba[(y * 320 + x) * 4];
                const bool inside = x >= 30 && x < 130 && y >= 40 && y < 90;
                if (frame == 1) {
                    p[0] = p[1] = p[2] = 128, p[3] = 255;
                } else if (inside) {
                    Pattern(x, y, p);
                    p[3] = 255;
                }
            }
        }
        WebPPicture picture;
        written = written && WebPPictureInit(&picture);
        // use_argb and the size must be set before the import, which allocates and fills the
        // picture according to them.
        picture.use_argb = 1;
        picture.width = 320;
        picture.height = 200;
        written = written && WebPPictureImportRGBA(&picture, rgba.data(), 320 * 4) &&
                  WebPAnimEncoderAdd(encoder, &picture, frame * 100, &config);
        WebPPictureFree(&picture);
    }
    WebPData file;
    WebPDataInit(&file);
    // The null frame marks the end: the frames start at 0 and 100 ms, and 200 gives the second its
    // length. It must come before the assembly.
    written = written && WebPAnimEncoderAdd(encoder, nullptr, 200, nullptr) &&
              WebPAnimEncoderAssemble(encoder, &file);
    // After a failure file is still empty as WebPDataInit left it, and bytes with it. The throw
    // waits until the data and the encoder are released.
    std::vector<uint8_t> bytes(file.bytes, file.bytes + file.size);
    WebPDataClear(&file);
    WebPAnimEncoderDelete(encoder);
    if (!written) {
        throw std::runtime_error("libwebpmux could not write the animated WebP");
    }
    return bytes;
}
} // namespace

std::vector<uint8_t> PlainGif(uint32_t width, uint32_t height) {
    return WriteGif(width, height, {{0, 0, width, height, false, -1, Diagonal}});
}

std::vector<uint8_t> PatternWebp(uint32_t width, uint32_t height) {
    return LosslessWebp(PatternPng(width, height));
}

std::vector<OtherFormatCase> GifAndWebpCases() {
    std::vector<OtherFormatCase> cases;
    const auto diagonal = [](uint32_t x, uint32_t y) { return int(Diagonal(x, y)); };
    cases.push_back({"transparent-320x200.gif",
                     WriteGif(320, 200, {{0, 0, 320, 200, false, Clear, Diagonal}}),
                     Expected(diagonal, Clear)});
    // Each 2 x 2 block holds a single index, so averaging it gives that palette colour exactly:
    // pixels 638 and 639 of rows 398 and 399 all have Diagonal(319, 199), which is 6.
    cases.push_back({"blocks-640x400.gif",
                     WriteGif(640, 400,
                              {{0, 0, 640, 400, false, -1,
                                [](uint32_t x, uint32_t y) { return Diagonal(x / 2, y / 2); }}}),
                     Expected(diagonal, -1)});
    // Square pixels, 5 x 6 to a shown one: 1220 rows are 244 of the frame,
    // 2 cut above, 10 of the GIF's; the blocks start 2 rows up so that each
    // shown row covers one.
    cases.push_back(
        {"interlaced-1600x1220.gif",
         WriteGif(1600, 1220,
                  {{0, 0, 1600, 1220, true, -1,
                    [](uint32_t x, uint32_t y) { return Diagonal(x / 5, (y + 2) / 6); }}}),
         Expected([](uint32_t x, uint32_t y) { return int(Diagonal(x, y + 2)); }, -1)});
    // A first frame of 100 x 50 at (30, 40), then one that covers the screen.
    cases.push_back(
        {"framed-animated.gif",
         WriteGif(320, 200,
                  {{30, 40, 100, 50, false, -1, Diagonal},
                   {0, 0, 320, 200, false, -1, [](uint32_t, uint32_t) { return uint8_t(200); }}}),
         Expected(
             [](uint32_t x, uint32_t y) {
                 // Shifted to the frame's own corner: (30, 40) is index 0 and (129, 89) is 99 + 49
                 // = 148. Outside is black, so showing the second frame, all index 200, would
                 // stand out.
                 return x >= 30 && x < 130 && y >= 40 && y < 90 ? int(Diagonal(x - 30, y - 40))
                                                                : -1;
             },
             -1)});
    // The pattern's colours are not in the palette, so index 0 only holds the rectangle's place
    // here and the loop below overwrites it.
    cases.push_back(
        {"animated.webp", AnimatedWebp(),
         Expected([](uint32_t x,
                     uint32_t y) { return x >= 30 && x < 130 && y >= 40 && y < 90 ? 0 : -1; },
                  -1)});
    // cases.back() must still be animated.webp, so no case may be pushed between it and this loop.
    for (uint32_t y = 40; y < 90; y++) { // the pattern where the palette's 0 stands
        for (uint32_t x = 30; x < 130; x++) {
            Pattern(x, y, &cases.back().rgb[y * PictureRowBytes + x * 3]);
        }
    }
    // Only these pictures have samples in the layout LosslessWebp reads. Being lossless, the WebP
    // keeps the PNG case's expected rows.
    for (const ExactCase &test : ExactPictureCases()) {
        if (test.picture.bitDepth == 8 &&
            (test.picture.colourType == 2 || test.picture.colourType == 6) &&
            !test.picture.interlaced) {
            std::string name = test.name;
            // Replaces the four characters of ".png", which the name must end in.
            name.replace(name.size() - 4, 4, ".webp");
            cases.push_back({name, LosslessWebp(test.picture), test.rgb});
        }
    }
    return cases;
}
