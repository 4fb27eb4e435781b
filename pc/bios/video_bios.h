// BIOS video service, INT 10h, as the program calls it:
//   AH=00h  set video mode AL: 03h (80 x 25 text, cleared) or 13h (320 x 200
//           in 256 colours, display memory cleared to 0); the cursor goes home
//   AH=0Eh  teletype output of AL at the cursor; in graphics modes BL is the
//           glyph's colour. BEL is ignored, BS, CR and LF move the cursor,
//           and the screen scrolls up a line past its last row.
// Implements BiosSetVideoMode of display/display_machine.h, and BiosSetTextMode
// and BiosTeletype of viewer/viewer_machine.h.
#pragma once

#include <stdint.h>

#include "display/display_machine.h"
#include "viewer/viewer_machine.h"

extern uint8_t VideoMode;
// Page 0's cursor, the BIOS data area's 0040:0050h (column) and 0040:0051h
// (row): 80 x 25 cells in text mode, 40 x 25 of 8 x 8 pixels in mode 13h.
extern uint8_t CursorColumn;
extern uint8_t CursorRow;

// Text mode 03h, the cursor home.
void PowerOnVideoBios();
