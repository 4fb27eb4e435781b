// The text mode's 16 colours as a VGA's BIOS loads them into the attribute
// palette, 8 bits a channel: black, blue, green, cyan, red, magenta, brown,
// light grey, then their bright forms, by attribute nibble.
#pragma once

#include <stdint.h>

const uint8_t TextColourCount = 16;
extern const uint8_t TextColours[TextColourCount][3];
