// A number in decimal appended to the bytes a view writes, with no string
// made for it: the encoders write thousands a frame.
#pragma once

#include <string>

void AppendNumber(unsigned value, std::string *out);
