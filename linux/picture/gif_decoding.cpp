// giflib's line reads of the first frame: its colour table (the frame's own
// or the file's) expanded, its transparent index over black, an interlaced
// frame's rows placed where they stand. The frame lies on a black screen of
// the logical screen's size, grown to hold the frame as browsers grow it,
// so a frame smaller than its screen is shown where the file puts it. Only
// one row of the screen and one of the frame are kept.
// giflib is loaded by its soname when a GIF is converted, as libjpeg-turbo
// is, so that other pictures' runs do not pay for it.
#include <gif_lib.h>

#include <algorithm>
#include <vector>

#include "linux/picture/decoders.h"
#include "linux/posix/loaded_library.h"
#include "picture/picture_converter.h"

namespace {
struct Gif {
    decltype(&DGifOpen) open;
    decltype(&DGifGetRecordType) recordType;
    decltype(&DGifGetImageDesc) imageDesc;
    decltype(&DGifGetLine) line;
    decltype(&DGifGetExtension) extension;
    decltype(&DGifGetExtensionNext) extensionNext;
    decltype(&DGifExtensionToGCB) controlBlock;
    decltype(&DGifCloseFile) close;
    decltype(&GifErrorString) errorString;
};

// Loaded once and kept, for the one picture a run converts.
const Gif *LoadGif(std::string *error) {
    return LoadLibraryOnce<Gif>(
        VGAVIEW_GIF_SONAME,
        [](void *library, Gif *gif) {
            return FindLibraryCall(library, "DGifOpen", &gif->open) &&
                   FindLibraryCall(library, "DGifGetRecordType", &gif->recordType) &&
                   FindLibraryCall(library, "DGifGetImageDesc", &gif->imageDesc) &&
                   FindLibraryCall(library, "DGifGetLine", &gif->line) &&
                   FindLibraryCall(library, "DGifGetExtension", &gif->extension) &&
                   FindLibraryCall(library, "DGifGetExtensionNext", &gif->extensionNext) &&
                   FindLibraryCall(library, "DGifExtensionToGCB", &gif->controlBlock) &&
                   FindLibraryCall(library, "DGifCloseFile", &gif->close) &&
                   FindLibraryCall(library, "GifErrorString", &gif->errorString);
        },
        "cannot load giflib to decode the GIF: ", "cannot use giflib to decode the GIF: ", error);
}

int ReadBytes(GifFileType *gif, GifByteType *bytes, int length) {
    return static_cast<int>(
        fread(bytes, 1, static_cast<size_t>(length), static_cast<FILE *>(gif->UserData)));
}

// giflib leaves some short reads without an error code.
std::string Undecodable(const Gif &library, int error, FILE *file) {
    const char *words = (error == D_GIF_ERR_READ_FAILED || error == 0) && feof(file)
                            ? "the file ends early"
                            : library.errorString(error);
    return std::string("the GIF cannot be decoded (") + (words != nullptr ? words : "an error") +
           ")";
}

// The row of the screen at frame row r, in the order the file stores them.
int ScreenRow(int r, int height, bool interlaced) {
    if (!interlaced) {
        return r;
    }
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; pass++) {
        const int rows = (height - starts[pass] + steps[pass] - 1) / steps[pass];
        if (r < rows) {
            return starts[pass] + r * steps[pass];
        }
        r -= rows;
    }
    return r;
}

// The error of giflib's call on gif that just failed, in words.
std::string CallFailure(const Gif &library, const GifFileType *gif) {
    return Undecodable(library, gif->Error, static_cast<FILE *>(gif->UserData));
}

// An extension's blocks read through, a graphics control block's
// transparent index kept in *transparent.
bool ReadExtension(const Gif &library, GifFileType *gif, int *transparent, std::string *reason) {
    int code;
    GifByteType *block;
    if (library.extension(gif, &code, &block) == GIF_ERROR) {
        *reason = CallFailure(library, gif);
        return false;
    }
    while (block != nullptr) {
        GraphicsControlBlock control;
        if (code == GRAPHICS_EXT_FUNC_CODE &&
            library.controlBlock(block[0], block + 1, &control) == GIF_OK) {
            *transparent = control.TransparentColor;
        }
        code = 0; // only the leading block of one
        if (library.extensionNext(gif, &block) == GIF_ERROR) {
            *reason = CallFailure(library, gif);
            return false;
        }
    }
    return true;
}

// The records up to the first frame and its image descriptor read; the
// transparent index the extensions before it give in *transparent.
bool ReadUpToFirstFrame(const Gif &library, GifFileType *gif, int *transparent,
                        std::string *reason) {
    for (;;) {
        GifRecordType record;
        if (library.recordType(gif, &record) == GIF_ERROR) {
            *reason = CallFailure(library, gif);
            return false;
        }
        if (record == TERMINATE_RECORD_TYPE) {
            *reason = "the GIF holds no picture";
            return false;
        }
        if (record == EXTENSION_RECORD_TYPE && !ReadExtension(library, gif, transparent, reason)) {
            return false;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (library.imageDesc(gif) == GIF_ERROR) {
                *reason = CallFailure(library, gif);
                return false;
            }
            return true;
        }
    }
}

// Where the frame lies: at (left, top) of the logical screen, grown to hold it.
struct Placement {
    uint32_t left, top, screenWidth, screenHeight;
};

Placement PlaceFrame(const GifFileType &gif) {
    const uint32_t left = uint32_t(gif.Image.Left), top = uint32_t(gif.Image.Top);
    return {left, top, std::max(uint32_t(gif.SWidth), left + uint32_t(gif.Image.Width)),
            std::max(uint32_t(gif.SHeight), top + uint32_t(gif.Image.Height))};
}

// A row of the screen from `count` colour indexes of the frame at `left`:
// the transparent index, any past the table and the screen either side, black.
void ColourRow(const GifPixelType *indexes, size_t count, const ColorMapObject &colours,
               int transparent, uint32_t left, std::vector<uint8_t> *row) {
    std::fill(row->begin(), row->end(), 0);
    for (size_t x = 0; x < count; x++) {
        const int index = indexes[x];
        if (index != transparent && index < colours.ColorCount) {
            const GifColorType colour = colours.Colors[index];
            uint8_t *pixel = &(*row)[(left + x) * 3];
            pixel[0] = colour.Red, pixel[1] = colour.Green, pixel[2] = colour.Blue;
        }
    }
}

// The frame's rows, each onto its row of the screen; `row` one screen wide.
bool AddFrameRows(const Gif &library, GifFileType *gif, const Placement &place,
                  const ColorMapObject &colours, int transparent, std::vector<uint8_t> *row,
                  std::string *reason) {
    const GifImageDesc &frame = gif->Image;
    std::vector<GifPixelType> indexes(size_t(frame.Width));
    for (int r = 0; r < frame.Height; r++) {
        if (library.line(gif, indexes.data(), frame.Width) == GIF_ERROR) {
            *reason = CallFailure(library, gif);
            return false;
        }
        ColourRow(indexes.data(), indexes.size(), colours, transparent, place.left, row);
        AddPictureRow(place.top + uint32_t(ScreenRow(r, frame.Height, frame.Interlace)),
                      row->data(), 3, 0, 1, place.screenWidth);
    }
    return true;
}

// The screen's rows above and below a frame `height` rows high, black.
void AddScreenAround(const Placement &place, uint32_t height, std::vector<uint8_t> *row) {
    std::fill(row->begin(), row->end(), 0);
    for (uint32_t y = 0; y < place.screenHeight; y++) {
        if (y < place.top || y >= place.top + height) {
            AddPictureRow(y, row->data(), 3, 0, 1, place.screenWidth);
        }
    }
}

bool ReadFirstFrame(const Gif &library, GifFileType *gif, PictureFit fit, std::string *reason) {
    int transparent = NO_TRANSPARENT_COLOR;
    if (!ReadUpToFirstFrame(library, gif, &transparent, reason)) {
        return false;
    }
    const Placement place = PlaceFrame(*gif);
    if (!StartPictureConversion(place.screenWidth, place.screenHeight, 1, fit)) {
        *reason = TooLargeReason(place.screenWidth, place.screenHeight);
        return false;
    }
    const GifImageDesc &frame = gif->Image;
    const ColorMapObject *colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr) {
        *reason = "the GIF has no colour table";
        return false;
    }
    std::vector<uint8_t> row(size_t(place.screenWidth) * 3);
    if (!AddFrameRows(library, gif, place, *colours, transparent, &row, reason)) {
        return false;
    }
    AddScreenAround(place, uint32_t(frame.Height), &row);
    return true;
}
} // namespace

bool DecodeGifPicture(FILE *file, PictureFit fit, std::string *reason) {
    const Gif *library = LoadGif(reason);
    if (library == nullptr) {
        return false;
    }
    int error = D_GIF_SUCCEEDED;
    GifFileType *gif = library->open(file, ReadBytes, &error);
    if (gif == nullptr) {
        *reason = Undecodable(*library, error, file);
        return false;
    }
    const bool read = ReadFirstFrame(*library, gif, fit, reason);
    library->close(gif, &error);
    return read;
}
