// Reading back the screen captures: 8-bit indexed PNGs.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct IndexedPng {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;  // one index a pixel, row by row
    std::vector<uint8_t> palette; // red, green, blue for each entry
};

// False if the file is missing or not an indexed PNG.
bool ReadIndexedPng(const std::string &path, IndexedPng *png);
