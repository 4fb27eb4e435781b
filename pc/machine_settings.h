// The machine's settings, from the environment:
//   VGAVIEW_DISPLAY  none: no monitor; the keyboard is standard input
//   VGAVIEW_CAPTURE  a folder for wait.png, exit.png and text.txt
#pragma once

#include <string>

enum class DisplayKind { None };

struct MachineSettings {
    DisplayKind display = DisplayKind::None;
    std::string captureFolder; // empty: no capture
};

// False with a message naming the cause when a setting cannot be used.
bool ReadMachineSettings(MachineSettings *settings, std::string *error);
