// What a person who started vgaview from a desktop sees when it fails
// before the program runs: the reason as a PC's text screen, written where
// the picture would have been, since nobody reads standard error there.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

// The screen's lines, each at most columns wide: a heading, the reason
// broken between words (a word longer than a line is broken where it must),
// and how to close it.
std::vector<std::string> FailureScreenLines(const std::string &reason, size_t columns);
