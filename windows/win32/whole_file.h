// A file written whole or not at all: its bytes written into a new file
// beside its name, which then replaces the name, so a reader never sees
// half a file. The captures and the converted TGA are written so.
#pragma once

#include <string>

// False with "path: cause" in error.
bool WriteWholeFile(const std::string &path, const std::string &bytes, std::string *error);
// "path: cause" with Windows' words for its error.
bool FailWithWindowsError(const std::string &path, unsigned long windowsError, std::string *error);
