// The window's screenshots (Ctrl+F5), as emulator users expect them: the
// raw 320 x 200 capture and an aspect-correct 1600 x 1200 one, under names
// that never overwrite a file.
#pragma once

#include <string>

// Writes vgaview-NNNN.png and vgaview-NNNN-4x3.png into folder, with the
// first NNNN for which neither exists; names holds them on success.
bool SaveWindowScreenshot(const std::string &folder, std::string *names, std::string *error);
