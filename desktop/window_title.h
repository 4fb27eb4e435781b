// What a window showing the screen is called: the picture's name and
// vgaview, as a desktop's programs name their windows, "train.tga -
// vgaview". A name with a control character or a byte that is not UTF-8 is
// quoted as messages quote it, so no title holds them raw.
#pragma once

#include <string>

std::string WindowTitle(const std::string &pictureName);
