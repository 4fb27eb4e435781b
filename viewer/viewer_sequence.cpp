/*
 * Shows the picture row by row as it is read. Each pass refills the one RowBuffer, tests FileError
 * and plots the row before the next read overwrites both. A failed test leaves through FailRun and
 * does not return.
 */
#include "viewer/viewer_sequence.h"

#include "display/graphics.h"
#include "viewer/brightened_band.h"
#include "viewer/picture_file.h"
#include "viewer/run_end.h"
#include "viewer/viewer_machine.h"

namespace {
void PlotRow(uint16_t row) {
    const uint8_t *pixel = RowBuffer;
    for (uint16_t column = 0; column < DisplayWidth; column++, pixel += 3) {
        PlotPixel(column, row, pixel[2], pixel[1], pixel[0]);
    }
}

void PlotBrightenedRow(uint16_t row) {
    uint8_t *pixel = RowBuffer;
    for (uint16_t column = 0; column < DisplayWidth; column++, pixel += 3) {
        BrightenPixel(pixel);
        PlotPixel(column, row, pixel[2], pixel[1], pixel[0]);
    }
}

void TestFileError(TestPoint point) {
    if (FileError != 0) {
        FailRun(point);
    }
}
} // namespace

void RunViewer() {
    InstallBreakHandlers();
    InitGraphics();

    OpenPictureFile();
    TestFileError(AfterOpen);
    ReadPictureBytes(HeaderSize);
    TestFileError(AfterHeaderRead);

    // Bottom row first, as the file stores it.
    for (uint16_t row = DisplayHeight; row-- > UpperBandRows;) {
        ReadPictureBytes(RowSize);
        TestFileError(AfterLowerRowRead);
        PlotRow(row);
    }
    // The test precedes the decrement, so the unsigned row runs from 98 to 0 without wrapping
    // inside the loop.
    for (uint16_t row = UpperBandRows; row-- > 0;) {
        ReadPictureBytes(RowSize);
        TestFileError(AfterUpperRowRead);
        PlotBrightenedRow(row);
    }

    ClosePictureFile();
    TestFileError(AfterClose);

    BiosWaitForKeystroke();
    // Text mode comes before EndRun, which writes ^C at the cursor after a break.
    BiosSetTextMode();
    EndRun(0);
}
