// The emulated PC's drive, as an emulator mounts a host folder: the folder
// that is the program's current folder, and optionally one host file that
// the program's train.tga is. Names are found as DOS finds them, without
// regard to case; a name that matches exactly wins.
#pragma once

#include <string>

#include "desktop/dos_open_place.h"

// folder empty: the host's current folder. picture empty: train.tga is
// looked for in the folder like any name. pictureInWords: what a failure's
// explanation calls the picture; empty, its absolute path.
void MountDosDrive(const std::string &folder, const std::string &picture,
                   const std::string &pictureInWords = "");

// train.tga's bytes are read from this descriptor (the picture converted
// for the program), which the drive then owns; its place is still the
// file's, for the words after a failure. -1: the file itself. A new mount
// closes the descriptor served for the picture before.
void ServeMountedPictureFrom(int descriptor);

// The host path a DOS name (as the program passes it to the open call) is.
std::string HostPathOfDosName(const char *name);

// open() of the name's host path; remembered for DescribeLastOpen.
int OpenDosName(const char *name, int flags);

// LastDosOpenPlace (desktop/dos_open_place.h) is the last name the program
// opened and where it was looked for: the folder /home/me/pics, or the
// mounted picture /home/me/photo.tga.
