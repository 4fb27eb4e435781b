// What the program is given as its train.tga for a picture file: a PNG or
// a JPEG (told by its first bytes, not its name) converted into the TGA the
// README's ImageMagick line makes; anything else as it is.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

enum class PictureFormat { Other, Png, Jpeg };

PictureFormat PictureFormatOf(const uint8_t *start, size_t length);

enum class PictureConversion {
    AsItIs,    // not a PNG or JPEG, or not a plain file: the program reads it
    Converted, // tga holds the converted picture
    Refused,   // reason says why it cannot be decoded
};

PictureConversion ConvertPictureFile(const std::string &path, std::vector<uint8_t> *tga,
                                     std::string *reason);

// A file that reads as the bytes, with no name (a memfd): the descriptor,
// or -1 with errno set.
int BytesAsFile(const std::vector<uint8_t> &bytes);

// --save-tga: tga written as a new file renamed into place. False with the
// reason in error.
bool SaveTgaFile(const std::string &path, const std::vector<uint8_t> &tga, std::string *error);

// The line for a person when the file at path has a TGA header that is not
// the program's own layout, naming it as shown; empty otherwise.
std::string TgaHeaderWarning(const std::string &path, const std::string &shown);
