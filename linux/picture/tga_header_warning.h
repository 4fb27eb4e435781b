// The line for a person when a TGA given as it is has a header that is not
// the program's own layout.
#pragma once

#include <string>

// For the file at path, named as shown; empty where its header is the
// program's layout, or it is no plain file with a whole header.
std::string TgaHeaderWarning(const std::string &path, const std::string &shown);
