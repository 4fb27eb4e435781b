// What the program is given as its train.tga for a picture file: a picture
// vgaview converts (picture_format.h: told by its content, not its name; or
// a whole TGA of another layout than the program's) converted into the TGA
// the README's ImageMagick line makes; anything else as it is.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "picture/picture_converter.h"

enum class PictureConversion {
    AsItIs,    // no picture vgaview converts, or not a plain file: the program reads it
    Converted, // tga holds the converted picture
    Refused,   // reason says why it cannot be decoded
};

// forSaving: a TGA of the program's own layout converted too (to the same
// pixels), and one cut short refused rather than given as it is.
PictureConversion ConvertPictureFile(const std::string &path, PictureFit fit, bool forSaving,
                                     std::vector<uint8_t> *tga, std::string *reason);

// The picture at path (the one given, or the file the program would open)
// converted before anything starts, into an anonymous file for the drive
// to serve as train.tga: its descriptor in *converted, or -1 where the
// program reads the file as it is. False, with "path: why" in reason, for a
// picture that cannot be decoded: it is refused whole.
bool ConvertPictureForProgram(const std::string &path, PictureFit fit, int *converted,
                              std::string *reason);
