// A failure told as "path: cause", for the calls that return false with
// their words in *error: the path quoted as a message writes a name.
#pragma once

#include <string>

#include "desktop/quoted_name.h"

// Always false.
inline bool FailWithPath(const std::string &path, const char *cause, std::string *error) {
    *error = QuotedName(path) + ": " + cause;
    return false;
}
