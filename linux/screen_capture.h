// Pictures of the screen as a person would see it, for tests and people:
// mode 13h as an 8-bit indexed 320 x 200 PNG whose palette is the DAC, each
// 6-bit level v written as (v * 255 + 31) / 63; the text screen as its rows of
// characters, trailing blanks and trailing empty rows dropped.
#pragma once

#include <stdint.h>

#include <string>

uint8_t DacLevelTo8Bit(uint8_t level);

// False with errno-like message on failure.
bool WriteScreenPng(const std::string &path, std::string *error);
// The same picture with each pixel xScale x yScale: 5 x 6 gives 1600 x 1200,
// the 4:3 shape a monitor shows.
bool WriteScaledScreenPng(const std::string &path, uint32_t xScale, uint32_t yScale,
                          std::string *error);
bool WriteTextScreenFile(const std::string &path, std::string *error);
// The text screen as written to the file.
std::string TextScreenAsText();
