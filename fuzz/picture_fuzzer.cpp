// libFuzzer: any bytes as a picture file through the path a picture vgaview
// converts takes: told by its first bytes, decoded by its library row by row
// into the converter, and the TGA finished. Checks that a picture decoded
// whole gives the program's 320 x 200, 24-bit, bottom-first header and that
// a refusal is one line of words.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "linux/picture/decoders.h"
#include "picture/picture_converter.h"
#include "picture/picture_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const PictureFormat format = PictureFormatOf(data, size);
    if (format == PictureFormat::Other || size == 0) {
        return 0;
    }
    FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    // The last byte chooses the fit, so both are tried.
    const PictureFit fit = data[size - 1] & 1 ? PictureFit::Contain : PictureFit::Cover;
    std::string reason;
    const bool decoded = format == PictureFormat::Png    ? DecodePngPicture(file, fit, &reason)
                         : format == PictureFormat::Jpeg ? DecodeJpegPicture(file, fit, &reason)
                         : format == PictureFormat::Gif  ? DecodeGifPicture(file, fit, &reason)
                                                         : DecodeWebpPicture(file, fit, &reason);
    fclose(file);
    if (!decoded) {
        if (reason.empty() || reason.find('\n') != std::string::npos) {
            abort(); // a refusal is one line of words
        }
        return 0;
    }
    std::vector<uint8_t> tga(TgaFileBytes);
    FinishPictureConversion(tga.data());
    const uint8_t header[TgaHeaderBytes] = {0, 0, 2, 0,  0, 0,   0, 0,  0,
                                            0, 0, 0, 64, 1, 200, 0, 24, 0};
    if (memcmp(tga.data(), header, sizeof header) != 0) {
        abort();
    }
    return 0;
}
