// An 8-bit indexed PNG encoded by the Windows Imaging Component, into
// memory. COM must be started on the calling thread.
#pragma once

#include <stdint.h>

#include <string>

// width x height pixels, a row after another, each an index into the 256
// colours 0xRRGGBB of palette. False with the cause in words.
bool EncodeIndexedPng(const uint8_t *pixels, uint32_t width, uint32_t height,
                      const uint32_t *palette, std::string *png, std::string *error);
