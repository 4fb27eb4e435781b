// BIOS keyboard service, INT 16h, and the BIOS's own keyboard handling:
//   AH=00h  wait for a keystroke in the buffer and take the oldest
//   AH=01h  (as a loop with 00h) take every waiting keystroke
//   Ctrl-Break: the BIOS empties the buffer, calls INT 1Bh, then puts an
//           empty keystroke (0000h) in the buffer.
// Implements BiosWaitForKeystroke and BiosFlushKeyboard of
// viewer/viewer_machine.h; the wait asks the host through pc/host_calls.h.
#pragma once

#include <stdint.h>

const uint16_t EmptyKeystroke = 0x0000;

void PressBreakKey();
