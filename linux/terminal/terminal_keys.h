// What a terminal in raw mode sends for a key press, as PC keystrokes: bytes
// for the typing keys and control characters, ESC [ ... and ESC O ...
// sequences (xterm's, with its modifier parameter) for the cursor block and
// function keys, ESC then a key for Alt with that key.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// Takes the keys at the front of `pending` and appends their keystrokes.
// An escape sequence not yet complete stays in `pending`, unless `final`
// (no more bytes came soon after): then a lone ESC is the Esc key.
void DecodeTerminalKeys(std::string *pending, bool final, std::vector<uint16_t> *keystrokes);
