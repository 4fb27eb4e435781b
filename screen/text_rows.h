// The text screen as a person reads it off the screen: each row's characters
// up to its last that is not a blank, a line feed after each, the empty rows
// at the bottom dropped. What the captures, the views and the page show.
#pragma once

#include <stdint.h>

#include "pc/hardware/text_screen.h"

const uint16_t TextScreenTextBytes = TextRows * (TextColumns + 1);

// Writes the rows into text (TextScreenTextBytes at most) and returns their length.
uint16_t TextScreenRows(char *text);
