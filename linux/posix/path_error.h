// A failure told as "path: cause", for the calls that return false with
// their words in *error.
#pragma once

#include <string>

// Always false.
inline bool FailWithPath(const std::string &path, const char *cause, std::string *error) {
    *error = path + ": " + cause;
    return false;
}
