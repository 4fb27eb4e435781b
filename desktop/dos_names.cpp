/*
 * Matches DOS file names on the host by turning backslashes into slashes and folding only A to Z,
 * whatever the locale.
 */
#include "desktop/dos_names.h"

const char ProgramPictureName[] = "train.tga";

namespace {
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

std::string DosNameWithSlashes(const char *name) {
    std::string path = name;
    for (char &c : path) {
        c = c == '\\' ? '/' : c;
    }
    return path;
}

bool SameDosName(const std::string &one, const std::string &other) {
    if (one.size() != other.size()) {
        return false;
    }
    for (size_t at = 0; at < one.size(); at++) {
        if (Lower(one[at]) != Lower(other[at])) {
            return false;
        }
    }
    return true;
}

// The whole name has to match: TRAIN.TGA does, but .\train.tga becomes ./train.tga and does not.
bool NamesProgramPicture(const std::string &name) {
    return SameDosName(DosNameWithSlashes(name.c_str()), ProgramPictureName);
}
