// picture/'s converter for the page, which decodes a PNG or JPEG with the
// browser's own decoder and hands its rows over:
//   StartPicture(width, height)  false when it is past the converter's limits
//   AddPictureRow(row)           PictureRow holds the row, RGBA, not premultiplied
//   FinishPicture()              ConvertedTga holds the TGA
#include "picture/picture_converter.h"

uint8_t PictureRow[LargestPictureSide * 4];
uint8_t ConvertedTga[TgaFileBytes];

namespace {
uint32_t RowWidth;
} // namespace

extern "C" {
__attribute__((export_name("StartPicture"))) bool StartPicture(uint32_t width, uint32_t height) {
    RowWidth = width;
    return StartPictureConversion(width, height, 1); // the browser has turned it upright
}

__attribute__((export_name("AddPictureRow"))) void AddPictureRowFromPage(uint32_t row) {
    AddPictureRow(row, PictureRow, 4, 0, 1, RowWidth);
}

__attribute__((export_name("FinishPicture"))) void FinishPicture() {
    FinishPictureConversion(ConvertedTga);
}
}
