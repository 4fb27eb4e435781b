// The 80 x 25 colour text screen of mode 03h: segment B800h, a character byte
// and an attribute byte for each cell, row by row.
#pragma once

#include <stdint.h>

const uint16_t TextColumns = 80;
const uint16_t TextRows = 25;
const uint8_t TextDefaultAttribute = 0x07; // light grey on black

struct TextCell {
    uint8_t character;
    uint8_t attribute;
};

extern TextCell TextScreen[TextRows][TextColumns];

void PowerOnTextScreen();

void ClearTextScreen();
// Moves every row up one and blanks the last.
void ScrollTextScreen();
