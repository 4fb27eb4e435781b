// picture/'s converter for the page, which decodes a picture vgaview
// converts with the browser's own decoder and hands its rows over:
//   StartPicture(width, height, contain)  the address of the row buffer to
//                                fill, RGBA, not premultiplied, the picture
//                                fitted to cover the screen or, contain 1,
//                                held whole; 0 past the converter's limits
//   AddPictureRow(row, width)    the row in that buffer added
//   FinishPicture()              the address of the converted TGA
#include "picture/picture_converter.h"

namespace {
uint8_t PictureRow[LargestPictureSide * 4];
uint8_t ConvertedTga[TgaFileBytes];
} // namespace

extern "C" {
__attribute__((export_name("StartPicture"))) uint8_t *StartPicture(uint32_t width, uint32_t height,
                                                                   uint32_t contain) {
    // The browser has turned it upright.
    const PictureFit fit = contain != 0 ? PictureFit::Contain : PictureFit::Cover;
    return StartPictureConversion(width, height, 1, fit) ? PictureRow : nullptr;
}

__attribute__((export_name("AddPictureRow"))) void AddPictureRowFromPage(uint32_t row,
                                                                         uint32_t width) {
    AddPictureRow(row, PictureRow, 4, 0, 1, width);
}

__attribute__((export_name("FinishPicture"))) uint8_t *FinishPicture() {
    FinishPictureConversion(ConvertedTga);
    return ConvertedTga;
}
}
