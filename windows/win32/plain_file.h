// A plain file's bytes read, as far as asked.
#pragma once

#include <stddef.h>

#include <string>

// Up to most bytes of the file at path, from its start; false for anything
// but a plain file (a pipe, a device, a folder) or one that cannot be read.
bool ReadPlainFile(const std::string &path, size_t most, std::string *bytes);
