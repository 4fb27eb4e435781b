// The emulated PC's drive, as an emulator mounts a host folder: the folder
// that is the program's current folder, and optionally one host file that
// the program's train.tga is. Windows finds names without regard to case,
// as DOS does.
#pragma once

#include <string>

#include "desktop/dos_open_place.h"

// folder empty: the current folder. picture empty: train.tga is looked for
// in the folder like any name. pictureInWords: what a failure's
// explanation calls the picture; empty, its full path.
void MountDosDrive(const std::string &folder, const std::string &picture,
                   const std::string &pictureInWords = "");

// train.tga's bytes (the picture converted for the program, or standard
// input's), served from memory; its place is still the file's, for the
// words after a failure. Until called, the file itself.
void ServeMountedPictureBytes(const std::string &bytes);
// The bytes served for the name, or null where it is opened from the drive.
const std::string *ServedBytesOfDosName(const char *name);

// The Windows path a DOS name (as the program passes it to the open call)
// is; remembered for LastDosOpenPlace.
std::string OpenedPathOfDosName(const char *name);

// LastDosOpenPlace (desktop/dos_open_place.h) is the last name the program
// opened and where it was looked for: "in C:\pics", or "(C:\photo.tga)"
// for the mounted picture.
