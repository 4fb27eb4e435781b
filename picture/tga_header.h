// A TGA's 18-byte header read as the format means it, to tell a person why
// a file the program shows as noise is not the TGA it reads.
#pragma once

#include <stdint.h>

#include <string>

#include "picture/picture_converter.h"

// Empty when the header is the program's own layout (320 x 200, 24-bit,
// uncompressed true colour, bottom row first, no id or colour map) or is no
// TGA header at all; else what it says, such as "640 x 480, 32-bit, top row
// first".
std::string UnexpectedTgaHeader(const uint8_t (&header)[TgaHeaderBytes]);
