// The machine's settings, from the environment:
//   VGAVIEW_DISPLAY  window, terminal or none; unset: the first that can be used
//   VGAVIEW_CAPTURE  a folder for wait.png, exit.png and text.txt, and for the
//                    window's Ctrl+F5 screenshots
#pragma once

#include <string>

enum class DisplayKind { Automatic, Window, Terminal, None };

struct MachineSettings {
    DisplayKind display = DisplayKind::Automatic;
    std::string captureFolder; // empty: no capture
};

// False with a message naming the cause when a setting cannot be used.
bool ReadMachineSettings(MachineSettings *settings, std::string *error);
