// libjpeg-turbo's scanline reads into RGB (or CMYK), the picture first
// shrunk by the decoder's own DCT scaling (1/8 to 8/8) as far as the
// converter says it still covers what it is scaled to, so a large
// photograph costs a small one's work; EXIF's orientation applied by the
// converter. A CMYK or YCCK JPEG is read as CMYK and shown as browsers show
// it: its values taken as Adobe's inverted CMYK (255 no ink), each of red,
// green and blue the channel times K / 255. A file that ends early, or
// whose data ends inside the picture, is refused rather than shown half
// grey.
// libjpeg-turbo is loaded by its soname when a JPEG is converted: linked,
// even dynamically, it cost every run, a TGA's too, 110,000 instructions.
// jpeglib.h wants stdio's FILE and size_t declared first.
#include <stdio.h>

#include <jpeglib.h>

#include <jerror.h> // the message codes, after jpeglib.h
#include <setjmp.h>

#include <vector>

#include "linux/picture/decoders.h"
#include "linux/posix/loaded_library.h"
#include "picture/exif_orientation.h"
#include "picture/picture_converter.h"

namespace {
// The calls' types from libjpeg's own header, so that a change there shows
// here at build time.
struct Jpeg {
    decltype(&jpeg_std_error) stdError;
    decltype(&jpeg_CreateDecompress) createDecompress;
    decltype(&jpeg_stdio_src) stdioSource;
    decltype(&jpeg_save_markers) saveMarkers;
    decltype(&jpeg_read_header) readHeader;
    decltype(&jpeg_start_decompress) startDecompress;
    decltype(&jpeg_read_scanlines) readScanlines;
    decltype(&jpeg_finish_decompress) finishDecompress;
    decltype(&jpeg_destroy_decompress) destroyDecompress;
};

// Loaded once and kept, for the one picture a run converts.
const Jpeg *LoadJpeg(std::string *error) {
    return LoadLibraryOnce<Jpeg>(
        VGAVIEW_JPEG_SONAME,
        [](void *library, Jpeg *jpeg) {
            return FindLibraryCall(library, "jpeg_std_error", &jpeg->stdError) &&
                   FindLibraryCall(library, "jpeg_CreateDecompress", &jpeg->createDecompress) &&
                   FindLibraryCall(library, "jpeg_stdio_src", &jpeg->stdioSource) &&
                   FindLibraryCall(library, "jpeg_save_markers", &jpeg->saveMarkers) &&
                   FindLibraryCall(library, "jpeg_read_header", &jpeg->readHeader) &&
                   FindLibraryCall(library, "jpeg_start_decompress", &jpeg->startDecompress) &&
                   FindLibraryCall(library, "jpeg_read_scanlines", &jpeg->readScanlines) &&
                   FindLibraryCall(library, "jpeg_finish_decompress", &jpeg->finishDecompress) &&
                   FindLibraryCall(library, "jpeg_destroy_decompress", &jpeg->destroyDecompress);
        },
        "cannot load libjpeg-turbo to decode the JPEG: ",
        "cannot use libjpeg-turbo to decode the JPEG: ", error);
}

const int ScaleDenominator = 8;
// A progressive JPEG keeps all its coefficients until the last scan, two
// bytes a sample: past this, about 40 megapixels, it is refused rather than
// let grow.
const long LargestDecoderMemory = 128L << 20;

struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf exit;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr jpeg) {
    JpegErrors *errors = reinterpret_cast<JpegErrors *>(jpeg->err);
    jpeg->err->format_message(jpeg, errors->message);
    longjmp(errors->exit, 1);
}

// Warnings pass, but for the data ending early: that picture is not whole.
void Warn(j_common_ptr jpeg, int level) {
    if (level < 0 &&
        (jpeg->err->msg_code == JWRN_JPEG_EOF || jpeg->err->msg_code == JWRN_HIT_MARKER)) {
        Fail(jpeg);
    }
}

// Inverted CMYK as the browsers take it, whether or not an Adobe marker says
// so, into RGB in place: c x k / 255, rounded.
void CmykToRgb(JSAMPLE *pixels, JDIMENSION count) {
    for (JDIMENSION i = 0; i < count; i++) {
        const JSAMPLE *cmyk = pixels + 4 * i;
        const uint32_t k = cmyk[3];
        JSAMPLE *rgb = pixels + 3 * i;
        for (int c = 0; c < 3; c++) {
            rgb[c] = static_cast<JSAMPLE>((2 * cmyk[c] * k + 255) / 510);
        }
    }
}

uint8_t OrientationOf(jpeg_decompress_struct *jpeg) {
    for (jpeg_saved_marker_ptr marker = jpeg->marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const uint8_t orientation = ExifOrientation(marker->data, marker->data_length);
            if (orientation != 1) {
                return orientation;
            }
        }
    }
    return 1;
}

bool ReadRows(const Jpeg &library, jpeg_decompress_struct *jpeg, JpegErrors *errors, PictureFit fit,
              std::vector<JSAMPLE> *row, std::string *reason) {
    if (setjmp(errors->exit)) {
        *reason = errors->manager.msg_code == JERR_NO_BACKING_STORE
                      ? "the JPEG is progressive and too large to decode in " +
                            std::to_string(LargestDecoderMemory >> 20) + " MB"
                      : std::string("the JPEG cannot be decoded (") + errors->message + ")";
        return false;
    }
    jpeg->mem->max_memory_to_use = LargestDecoderMemory;
    library.saveMarkers(jpeg, JPEG_APP0 + 1, 0xffff);
    library.readHeader(jpeg, TRUE);
    if (PictureTooLarge(jpeg->image_width, jpeg->image_height)) {
        *reason = TooLargeReason(jpeg->image_width, jpeg->image_height);
        return false;
    }
    // libjpeg turns YCCK into CMYK itself.
    const bool cmyk = jpeg->jpeg_color_space == JCS_CMYK || jpeg->jpeg_color_space == JCS_YCCK;
    const uint8_t orientation = OrientationOf(jpeg);
    jpeg->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg->scale_num = SmallestCoveringScale(jpeg->image_width, jpeg->image_height, orientation, fit,
                                            ScaleDenominator);
    jpeg->scale_denom = ScaleDenominator;
    library.startDecompress(jpeg);
    if (!StartPictureConversion(jpeg->output_width, jpeg->output_height, orientation, fit)) {
        *reason = TooLargeReason(jpeg->image_width, jpeg->image_height);
        return false;
    }
    row->resize(size_t(jpeg->output_width) * (cmyk ? 4 : 3));
    JSAMPROW rows[1] = {row->data()};
    while (jpeg->output_scanline < jpeg->output_height) {
        const JDIMENSION y = jpeg->output_scanline;
        library.readScanlines(jpeg, rows, 1);
        if (cmyk) {
            CmykToRgb(row->data(), jpeg->output_width);
        }
        AddPictureRow(y, row->data(), 3, 0, 1, jpeg->output_width);
    }
    library.finishDecompress(jpeg);
    return true;
}
} // namespace

bool DecodeJpegPicture(FILE *file, PictureFit fit, std::string *reason) {
    const Jpeg *library = LoadJpeg(reason);
    if (library == nullptr) {
        return false;
    }
    jpeg_decompress_struct jpeg;
    JpegErrors errors;
    jpeg.err = library->stdError(&errors.manager);
    errors.manager.error_exit = Fail;
    errors.manager.emit_message = Warn;
    // jpeg_create_decompress, the macro, with the version this was built for.
    library->createDecompress(&jpeg, JPEG_LIB_VERSION, sizeof(jpeg));
    library->stdioSource(&jpeg, file);
    std::vector<JSAMPLE> row;
    const bool read = ReadRows(*library, &jpeg, &errors, fit, &row, reason);
    library->destroyDecompress(&jpeg);
    return read;
}
