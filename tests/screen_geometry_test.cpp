// Where the 4:3 picture goes: in a window, at a whole-factor prescale, and
// on terminal cells.
#include <gtest/gtest.h>

#include "screen/screen_geometry.h"

namespace {
void ExpectArea(const ScreenArea &area, const ScreenArea &expected, const char *what) {
    EXPECT_EQ(area.x, expected.x) << what;
    EXPECT_EQ(area.y, expected.y) << what;
    EXPECT_EQ(area.width, expected.width) << what;
    EXPECT_EQ(area.height, expected.height) << what;
}

TEST(ScreenGeometry, FourByThreeFitsCentred) {
    // The tighter side decides and the rest is halved: 1366 x 768 allows 768 * 4 / 3 = 1024
    // columns, and the 342 left over put x at 171.
    ExpectArea(FitFourByThree(960, 720), {0, 0, 960, 720}, "960 x 720");
    ExpectArea(FitFourByThree(1200, 600), {200, 0, 800, 600}, "wide");
    ExpectArea(FitFourByThree(800, 800), {0, 100, 800, 600}, "tall");
    ExpectArea(FitFourByThree(1366, 768), {171, 0, 1024, 768}, "laptop");
}

TEST(ScreenGeometry, WindowScaleAndPrescale) {
    // Width, height, expected scale. Scale 3 needs 960 x 720, so 959 gives 2; a screen too small
    // for any still gets 1.
    const int scales[][3] = {{1920, 1080, 3}, {1280, 1024, 3}, {960, 720, 3}, {959, 720, 2},
                             {800, 600, 2},   {640, 479, 1},   {200, 100, 1}};
    for (const auto &scale : scales) {
        EXPECT_EQ(DefaultWindowScale(scale[0], scale[1]), scale[2]) << scale[0] << "x" << scale[1];
    }
    // The smallest whole factor that reaches the target, at least 1: 320 * 3 is just 960, while
    // 961 needs 4.
    const int prescales[][3] = {{320, 960, 3}, {200, 720, 4}, {320, 961, 4},
                                {200, 200, 1}, {320, 100, 1}, {200, 1200, 6}};
    for (const auto &prescale : prescales) {
        EXPECT_EQ(WholePrescale(prescale[0], prescale[1]), prescale[2])
            << prescale[0] << " to " << prescale[1];
    }
}

TEST(ScreenGeometry, TerminalCellsKeepFourByThree) {
    // The numbers take a cell as twice as high as wide, so columns are rows * 8 / 3: 24 rows give
    // 64 columns, with 8 free on each side.
    ExpectArea(TerminalPictureCells(80, 30), {0, 0, 80, 30}, "80 x 30");
    ExpectArea(TerminalPictureCells(80, 24), {8, 0, 64, 24}, "80 x 24");
    ExpectArea(TerminalPictureCells(200, 50), {33, 0, 133, 50}, "200 x 50");
    ExpectArea(TerminalPictureCells(40, 40), {0, 12, 40, 15}, "40 x 40");
}
} // namespace
