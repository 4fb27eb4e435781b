// The machine's settings, from the command line or else the environment:
//   --display, VGAVIEW_DISPLAY  window, terminal or none; unset: the first that
//                               can be used
//   --terminal, VGAVIEW_TERMINAL  auto, kitty, sixel, blocks or spaces: how the
//                               terminal view draws; unset: the best the terminal has
//   --capture, VGAVIEW_CAPTURE  a folder for wait.png, exit.png and text.txt,
//                               and for the window's Ctrl+F5 screenshots
#pragma once

#include <string>

#include "desktop/terminal_modes.h"

enum class DisplayKind { Automatic, Window, Terminal, None };

struct MachineSettings {
    DisplayKind display = DisplayKind::Automatic;
    std::string displaySource = "VGAVIEW_DISPLAY"; // where display came from, for messages
    TerminalMode terminalMode = TerminalMode::Automatic;
    std::string captureFolder; // empty: no capture
};

// The values given on the command line, null where not given: they win over
// the environment's.
struct SettingOptions {
    const char *display = nullptr;
    const char *capture = nullptr;
    const char *terminal = nullptr;
};

// False with a message naming the cause when a setting cannot be used.
bool ReadMachineSettings(const SettingOptions &options, MachineSettings *settings,
                         std::string *error);
