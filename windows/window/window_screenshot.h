// Ctrl+F5 in the window: the screen as vgaview-NNNN.png (320 x 200, the
// capture's picture) and vgaview-NNNN-4x3.png (1600 x 1200, as a monitor
// shows it) in the folder, under the first number free for both.
#pragma once

#include <string>

// False with the cause; *names: the two files' paths.
bool SaveWindowScreenshot(const std::string &folder, std::string *names, std::string *error);
