// What the program is given as its train.tga for a picture file: a PNG or
// a JPEG (told by its first bytes, not its name) converted into the TGA the
// README's ImageMagick line makes; anything else as it is.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

enum class PictureFormat { Other, Png, Jpeg, Gif, Webp };

PictureFormat PictureFormatOf(const uint8_t *start, size_t length);

enum class PictureConversion {
    AsItIs,    // no picture vgaview converts, or not a plain file: the program reads it
    Converted, // tga holds the converted picture
    Refused,   // reason says why it cannot be decoded
};

PictureConversion ConvertPictureFile(const std::string &path, std::vector<uint8_t> *tga,
                                     std::string *reason);

// The line for a person when the file at path has a TGA header that is not
// the program's own layout, naming it as shown; empty otherwise.
std::string TgaHeaderWarning(const std::string &path, const std::string &shown);

// --save-tga: picture converted into its file, the program not run; the
// status vgaview ends with, any refusal told on standard error.
int SaveConvertedPicture(const char *picture, const char *target);

// A PNG, JPEG, GIF or WebP as train.tga (the picture given, or the file the program
// would open) converted before anything starts, and served to the program
// by the DOS drive; one that cannot be decoded is refused whole. False
// once the refusal is told on standard error.
bool ConvertPictureForProgram(const std::string &path, bool *converted);
