// "-" for a standard stream, as cat and convert take it: the picture from
// standard input, --save-tga's TGA to standard output. A terminal is no
// such stream: binary input is not typed, nor binary output read there.
#pragma once

#include <string>

// The reason, without "vgaview: ", where "-" names a stream that is a
// terminal; empty where the streams serve. Either may be null.
std::string StandardStreamRefusal(const char *picture, const char *saveTga);
