// --save-tga: a picture converted into the file a real PC's VGAVIEW.COM
// reads, written whole or not at all; the program is not run. "-" as the
// picture is standard input, as the target standard output.
#pragma once

#include <string>

#include "picture/picture_converter.h"

// False with the reason, in words after "vgaview: ", when the picture
// cannot be read or converted, or the file not written.
bool SaveConvertedPicture(const char *picture, const char *target, PictureFit fit,
                          std::string *reason);
