#include "screen/text_rows.h"

uint16_t TextScreenRows(char *text) {
    uint16_t length = 0;
    uint16_t keep = 0; // the length up to the last row that holds a character
    for (const auto &row : TextScreen) {
        uint16_t end = TextColumns;
        while (end > 0 && row[end - 1].character == ' ') {
            end--;
        }
        for (uint16_t column = 0; column < end; column++) {
            text[length++] = static_cast<char>(row[column].character);
        }
        text[length++] = '\n';
        if (end > 0) {
            keep = length;
        }
    }
    return keep;
}
