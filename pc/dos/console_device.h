// CON, DOS's console device, as standard output is for a program typed at
// the prompt and not redirected: each byte written (INT 21h AH=40h, handle 1)
// goes through the video BIOS's teletype (INT 10h AH=0Eh) at the cursor. In
// a graphics mode the glyph takes the console's colour, ConsoleColour, as
// DOSBox's console gives it to the BIOS; in text mode the cell keeps its
// attribute. DOS passes CR, LF, BS and BEL to the teletype as they are.
#pragma once

#include <stdint.h>

// The palette entry of the console's text in mode 13h (white under the
// BIOS's default palette; light blue under the viewer's 3-3-2 one).
const uint8_t ConsoleColour = 0x0F;

void ConsoleWrite(const char *text, uint16_t length);
