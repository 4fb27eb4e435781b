// DOS's names on a desktop host's files: a backslash is the host's folder
// separator, and names match without regard to case, as DOS matches them
// (its names are ASCII, so ASCII's case is all there is).
#pragma once

#include <string>

// The name the program opens its picture by.
extern const char ProgramPictureName[];

// The name with each backslash as a slash.
std::string DosNameWithSlashes(const char *name);
bool SameDosName(const std::string &one, const std::string &other);
// True where the name the program opens is its train.tga.
bool NamesProgramPicture(const std::string &name);
