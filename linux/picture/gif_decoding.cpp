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

bool ReadFirstFrame(const Gif &library, GifFileType *gif, std::string *reason) {
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record;
        if (library.recordType(gif, &record) == GIF_ERROR) {
            *reason = Undecodable(library, gif->Error, static_cast<FILE *>(gif->UserData));
            return false;
        }
        if (record == TERMINATE_RECORD_TYPE) {
            *reason = "the GIF holds no picture";
            return false;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType *block;
            if (library.extension(gif, &code, &block) == GIF_ERROR) {
                *reason = Undecodable(library, gif->Error, static_cast<FILE *>(gif->UserData));
                return false;
            }
            while (block != nullptr) {
                GraphicsControlBlock control;
                if (code == GRAPHICS_EXT_FUNC_CODE &&
                    library.controlBlock(block[0], block + 1, &control) == GIF_OK) {
                    transparent = control.TransparentColor;
                }
                code = 0; // only the leading block of one
                if (library.extensionNext(gif, &block) == GIF_ERROR) {
                    *reason = Undecodable(library, gif->Error, static_cast<FILE *>(gif->UserData));
                    return false;
                }
            }
            continue;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            break;
        }
    }
    if (library.imageDesc(gif) == GIF_ERROR) {
        *reason = Undecodable(library, gif->Error, static_cast<FILE *>(gif->UserData));
        return false;
    }
    const GifImageDesc &frame = gif->Image;
    const uint32_t left = uint32_t(frame.Left), top = uint32_t(frame.Top);
    const uint32_t width = std::max(uint32_t(gif->SWidth), left + uint32_t(frame.Width));
    const uint32_t height = std::max(uint32_t(gif->SHeight), top + uint32_t(frame.Height));
    if (!StartPictureConversion(width, height, 1)) {
        *reason = TooLargeReason(width, height);
        return false;
    }
    const ColorMapObject *colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr) {
        *reason = "the GIF has no colour table";
        return false;
    }
    std::vector<GifPixelType> indexes(size_t(frame.Width));
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int r = 0; r < frame.Height; r++) {
        if (library.line(gif, indexes.data(), frame.Width) == GIF_ERROR) {
            *reason = Undecodable(library, gif->Error, static_cast<FILE *>(gif->UserData));
            return false;
        }
        std::fill(row.begin(), row.end(), 0);
        for (size_t x = 0; x < indexes.size(); x++) {
            const int index = indexes[x];
            if (index != transparent && index < colours->ColorCount) {
                const GifColorType colour = colours->Colors[index];
                uint8_t *pixel = &row[(left + x) * 3];
                pixel[0] = colour.Red, pixel[1] = colour.Green, pixel[2] = colour.Blue;
            }
        }
        AddPictureRow(top + uint32_t(ScreenRow(r, frame.Height, frame.Interlace)), row.data(), 3, 0,
                      1, width);
    }
    // The screen around the frame, black.
    std::fill(row.begin(), row.end(), 0);
    for (uint32_t y = 0; y < height; y++) {
        if (y < top || y >= top + uint32_t(frame.Height)) {
            AddPictureRow(y, row.data(), 3, 0, 1, width);
        }
    }
    return true;
}
} // namespace

bool DecodeGifPicture(FILE *file, std::string *reason) {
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
    const bool read = ReadFirstFrame(*library, gif, reason);
    library->close(gif, &error);
    return read;
}
