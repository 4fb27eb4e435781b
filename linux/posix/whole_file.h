// A file written whole or not at all: made as a new file beside its name
// (O_EXCL: never one that is there, nor through a link planted there), then
// renamed over the name, so a link planted under the name is replaced, not
// followed, and a reader never sees half a file. The captures and the
// converted TGA are written so.
#pragma once

#include <stdio.h>

#include <string>

struct WholeFile {
    std::string temporary;
    FILE *file = nullptr;
    ~WholeFile(); // an unfinished file is removed
};

// False with "path: cause" in error.
bool CreateBeside(const std::string &path, WholeFile *out, std::string *error);
// Closes the new file and gives it its name.
bool PutInPlace(const std::string &path, WholeFile *out, std::string *error);
