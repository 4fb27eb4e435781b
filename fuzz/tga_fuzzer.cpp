// libFuzzer: any bytes as a TGA through picture/'s reader, as the desktop
// hosts take a TGA of another layout than the program's: the header told,
// the pixels decoded into the converter, the TGA finished. Checks that a
// picture decoded whole gives the program's header, that the reader reads
// no byte past the input, and that a refusal has words of one line.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "picture/picture_converter.h"
#include "picture/tga_decoding.h"

namespace {
struct Input {
    const uint8_t *data;
    size_t size, at;
};

uint32_t ReadInput(void *source, uint8_t *bytes, uint32_t count) {
    Input &input = *static_cast<Input *>(source);
    const size_t piece = input.size - input.at < count ? input.size - input.at : count;
    memcpy(bytes, input.data + input.at, piece);
    input.at += piece;
    return static_cast<uint32_t>(piece);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < TgaHeaderBytes) {
        return 0;
    }
    uint8_t header[TgaHeaderBytes];
    memcpy(header, data, sizeof header);
    if (TgaLayoutOf(header) == TgaLayout::NotTga) {
        return 0;
    }
    // The last byte chooses the fit, so both are tried.
    const PictureFit fit = data[size - 1] & 1 ? PictureFit::Contain : PictureFit::Cover;
    Input input = {data, size, 0};
    const TgaDecoding decoding = DecodeTgaPicture(ReadInput, &input, fit);
    if (decoding != TgaDecoding::Decoded) {
        const char *words = TgaProblemWords(decoding);
        const bool said = decoding == TgaDecoding::TooLarge || words[0] != '\0';
        if (!said || strchr(words, '\n') != nullptr) {
            abort(); // a refusal is one line of words
        }
        return 0;
    }
    std::vector<uint8_t> tga(TgaFileBytes);
    FinishPictureConversion(tga.data());
    const uint8_t own[TgaHeaderBytes] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 1, 200, 0, 24, 0};
    if (memcmp(tga.data(), own, sizeof own) != 0) {
        abort();
    }
    return 0;
}
