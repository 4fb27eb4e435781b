// vgaview's command line on Linux: vgaview [OPTION]... [PICTURE]..., read
// with getopt_long. The program on the emulated PC takes no arguments: every
// option is the machine's.
#pragma once

#include <string>
#include <vector>

#include "picture/picture_converter.h"

enum class CommandAction { Run, Help, Version, Refuse };

struct CommandLine {
    CommandAction action = CommandAction::Run;
    const char *display = nullptr;  // --display's value, null when not given
    const char *capture = nullptr;  // --capture's value, null when not given
    const char *terminal = nullptr; // --terminal's value, null when not given
    const char *picture = nullptr;  // the first PICTURE operand, else VGAVIEW_DEFAULT_PICTURE
    std::vector<const char *>
        pictures;      // every PICTURE operand (or that default), in order: a run for each
    bool asIs = false; // --as-is: a picture vgaview converts given as it is
    PictureFit fit = PictureFit::Cover; // --fit: how a converted picture meets the screen
    const char *saveTga = nullptr;      // --save-tga's file: convert, write it and end
    std::string refusal;                // for Refuse: the one line naming what is wrong
};

// The environment variable a script sets to the picture shown when none is
// named; unset or empty, train.tga in the current folder, as on the PC.
extern const char DefaultPictureVariable[];

CommandLine ReadCommandLine(int argc, char **argv);

// The texts of --help and --version, each ending in a newline.
std::string UsageText();
std::string VersionText();
