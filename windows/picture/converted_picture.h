// What the program is given as its train.tga for a picture file: a TGA of
// another layout than the program's read by picture/'s own reader, a PNG,
// JPEG (turned upright as its EXIF orientation says) or GIF (its first
// frame), or a WebP where Windows has a decoder for it, decoded by the
// Windows Imaging Component into picture/'s converter, into the TGA the
// README's ImageMagick line makes; anything else as it is. Told by the
// content (picture/picture_format.h), not the name. COM must be started.
#pragma once

#include <string>

#include "picture/picture_converter.h"

enum class PictureConversion {
    AsItIs,    // no picture vgaview converts, or not a plain file: the program reads it
    Converted, // tga holds the converted picture
    Refused,   // reason says why it cannot be decoded
};

// bytes: the file's, when already read (standard input's); null to read
// path. Fitted to the screen as fit says. A TGA of another layout than the
// program's is converted too when whole (for saving, any TGA, and one cut
// short is refused).
PictureConversion ConvertPicture(const std::string &path, const std::string *bytes, PictureFit fit,
                                 bool forSaving, std::string *tga, std::string *reason);
