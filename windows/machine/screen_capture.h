// Pictures of the screen as a person would see it, for tests and people:
// mode 13h as an 8-bit indexed 320 x 200 PNG whose palette is the DAC
// (screen/dac_levels.h), encoded by the Windows Imaging Component; the text
// screen as its rows (screen/text_rows.h).
#pragma once

#include <stdint.h>

#include <string>

#include "desktop/capture_files.h"

// The same picture with each pixel xScale x yScale: 5 x 6 gives 1600 x 1200,
// the 4:3 shape a monitor shows.
bool WriteScaledScreenPng(const std::string &path, uint32_t xScale, uint32_t yScale,
                          std::string *error);
