/*
 * Keeps the cells of the text screen; blanks are spaces in the default attribute, so clearing also
 * resets colours.
 */
#include "pc/hardware/text_screen.h"

TextCell TextScreen[TextRows][TextColumns];

void ClearTextScreen() {
    for (auto &row : TextScreen) {
        for (auto &cell : row) {
            cell = {' ', TextDefaultAttribute};
        }
    }
}

void ScrollTextScreen() {
    // Goes top down, so each row is copied before it is overwritten.
    for (uint16_t row = 1; row < TextRows; row++) {
        for (uint16_t column = 0; column < TextColumns; column++) {
            TextScreen[row - 1][column] = TextScreen[row][column];
        }
    }
    for (auto &cell : TextScreen[TextRows - 1]) {
        cell = {' ', TextDefaultAttribute};
    }
}

void PowerOnTextScreen() {
    ClearTextScreen();
}
