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
