// Where the program's last open was looked for, as the host's drive tells
// it, for the line in words after a failure.
#pragma once

#include <string>

struct DosOpenPlace {
    std::string name;    // as the program gave it
    bool mounted;        // the picture mounted as train.tga, not a name in a folder
    std::string where;   // the folder looked in, or the mounted picture's file
    std::string inWords; // the mounted picture where it has no file: "standard input"
    std::string file;    // the host file the name was found as, empty where none
};

// The host's drive's answer: train.tga where nothing was opened yet.
DosOpenPlace LastDosOpenPlace();
