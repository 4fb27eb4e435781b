// --save-tga: a picture converted into the file a real PC's VGAVIEW.COM
// reads, written whole or not at all; the program is not run.
#pragma once

#include <string>

// False with the reason, in words after "vgaview: ", when the picture
// cannot be read or converted, or the file not written.
bool SaveConvertedPicture(const char *picture, const char *target, std::string *reason);
