// The DOS process the program runs as: each run starts as DOS starts a
// program it has just loaded, whatever the run before left.
#include <gtest/gtest.h>

#include "desktop/dos_process.h"
#include "viewer/picture_file.h"
#include "viewer/run_end.h"
#include "viewer/viewer_machine.h"

namespace {
struct Globals {
    uint8_t firstByte, lastByte;
    uint16_t imageFile, fileError;
    uint8_t breakFlag;
};
Globals AtStart;

void RecordGlobalsAndEnd() {
    AtStart = {RowBuffer[0], RowBuffer[RowSize - 1], ImageFile, FileError, BreakFlag};
    DosExit(7);
}

TEST(DosProcess, TheProgramStartsWithItsGlobalsZero) {
    // As a run that failed after a break would leave them.
    RowBuffer[0] = 0x55;
    RowBuffer[RowSize - 1] = 0xAA;
    ImageFile = 5;
    FileError = 100;
    BreakFlag = 1;
    EXPECT_EQ(RunDosProgram(RecordGlobalsAndEnd), 7);
    EXPECT_EQ(AtStart.firstByte, 0);
    EXPECT_EQ(AtStart.lastByte, 0);
    EXPECT_EQ(AtStart.imageFile, 0);
    EXPECT_EQ(AtStart.fileError, 0);
    EXPECT_EQ(AtStart.breakFlag, 0);
}
} // namespace
