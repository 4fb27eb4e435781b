// "-" as the picture, as cat and convert take it: standard input, read to
// its end before the run, held in an anonymous file that the drive opens as
// it opens any host file.
#pragma once

#include <string>

// The host path of a file that holds all of standard input, or "" with
// *error set to the reason.
std::string ReadStandardInputPicture(std::string *error);
