// Where the program's last open was looked for, as the host's drive tells
// it, for the line in words after a failure.
#pragma once

#include <string>

struct DosOpenPlace {
    std::string name;  // as the program gave it
    std::string where; // "in FOLDER" or "(FILE)" for the mounted picture
};

// The host's drive's answer: train.tga where nothing was opened yet.
DosOpenPlace LastDosOpenPlace();
