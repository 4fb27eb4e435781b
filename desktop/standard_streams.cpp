/*
 * Refuses "-" where the stream it stands for is a terminal, checking the picture's input before
 * the TGA's output, so only the first problem is reported.
 */
#include "desktop/standard_streams.h"

#include <string.h>
#include <unistd.h>

namespace {
bool Dash(const char *name) {
    // Null, a name not given, is no dash, so isatty is asked only about a stream in use.
    return name != nullptr && strcmp(name, "-") == 0;
}
} // namespace

std::string StandardStreamRefusal(const char *picture, const char *saveTga) {
    if (Dash(picture) && isatty(STDIN_FILENO)) {
        return "-: standard input is a terminal: give the picture through a pipe or a "
               "redirection (vgaview - < photo.jpg)";
    }
    if (Dash(saveTga) && isatty(STDOUT_FILENO)) {
        return "--save-tga=-: standard output is a terminal: send the TGA to a pipe or a file "
               "(vgaview --save-tga=- photo.jpg > train.tga)";
    }
    return "";
}
