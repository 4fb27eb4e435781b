// What the screen and the report must hold, worked out from the rules rather
// than from the program's code.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// The five places a run tests its file calls.
extern const std::string OpenFailed, HeaderFailed, LowerRowFailed, UpperRowFailed, CloseFailed;

// "Runtime error 002 at 0001:0040." CR LF
std::string Report(int code, const std::string &location);

// The palette index a file pixel (blue, green, red) shows as on screen row y.
uint8_t ExpectedIndex(const uint8_t *bgr, int screenRow);

// Screen rows 199 down to 200 - rowsDrawn hold the picture, the rest entry 0.
void ExpectRowsDrawn(const uint8_t *screen, const std::vector<uint8_t> &picture, int rowsDrawn);

// One character cell of mode 13h's 40 x 25 that standard output wrote.
struct ReportCell {
    int column, row;
    char character;
};
// Where the console puts text written from the top left (the cursor as the
// mode set leaves it): CR to the line's start, LF a line down.
std::vector<ReportCell> ReportCells(const std::string &text);

// A failure's end screen: the rows drawn as above, and over them, from the
// top left, the report in the emulated BIOS's font in the console's colour
// on entry 0.
void ExpectFailureScreen(const uint8_t *screen, const std::vector<uint8_t> &picture, int rowsDrawn,
                         const std::string &report);
