// The two machines' screen captures in one form, for comparing them.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "pc/hardware/text_screen.h"
#include "pc/hardware/vga_memory.h"

const size_t DisplayBytes = VisibleDisplayBytes;
const size_t DacBytes = 768;
const size_t TextScreenBytes = TextColumns * TextRows * sizeof(TextCell);

struct GraphicsScreen {
    std::vector<uint8_t> pixels; // display memory, 64,000 bytes
    std::vector<uint8_t> dac;    // 256 entries of red, green, blue, 6-bit levels
};

// The emulated PC's wait.png or exit.png: the palette's 8-bit values turned
// back into the 6-bit DAC levels they were made from. Throws when unreadable.
GraphicsScreen ReadScreenPng(const std::string &path);

// The DOS rig's capture: display memory then the DAC, from offset on.
GraphicsScreen GraphicsScreenFromRig(const std::vector<uint8_t> &bytes, size_t offset);

// A text screen of character and attribute bytes, in the emulated PC's
// text.txt form: rows with trailing blanks trimmed, trailing empty rows dropped.
std::string TextFromScreenBytes(const std::vector<uint8_t> &bytes, size_t offset);
