// The files a capture is, as each desktop host writes them: mode 13h as an
// 8-bit indexed 320 x 200 PNG whose palette is the DAC, the text screen as
// its rows. Written whole or not at all.
#pragma once

#include <string>

// False with the reason, the path in it.
bool WriteScreenPng(const std::string &path, std::string *error);
bool WriteTextScreenFile(const std::string &path, std::string *error);
// A folder for a run's captures, or one there already.
bool MakeCaptureFolder(const std::string &path, std::string *error);
