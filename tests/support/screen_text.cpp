// The text on a capture of mode 13h (exit.png, wait.png), read back cell by
// cell against the BIOS's 8 x 8 font: a cell is a character where its lit
// pixels are the glyph's, whatever their colour; any other cell a '?'.
// Each of the 25 rows is written with its trailing blanks dropped.
//   screen_text CAPTURE.png
#include <stdio.h>

#include <string>

#include "indexed_png.h"
#include "pc/bios/bios_font.h"

namespace {
const int Columns = 40;
const int Rows = 25;
const int Glyph = 8;

bool CellIs(const IndexedPng &png, int column, int row, int character) {
    for (int y = 0; y < Glyph; y++) {
        for (int x = 0; x < Glyph; x++) {
            const size_t at = static_cast<size_t>((row * Glyph + y) * 320 + column * Glyph + x);
            const bool lit = png.pixels[at] != 0;
            if (lit != ((BiosFont8x8[character][y] & (0x80 >> x)) != 0)) {
                return false;
            }
        }
    }
    return true;
}
} // namespace

int main(int argc, char **argv) {
    IndexedPng png;
    if (argc != 2 || !ReadIndexedPng(argv[1], &png) || png.width != 320 || png.height != 200) {
        fprintf(stderr, "usage: screen_text CAPTURE.png (320 x 200, indexed)\n");
        return 2;
    }
    for (int row = 0; row < Rows; row++) {
        std::string line;
        for (int column = 0; column < Columns; column++) {
            char shown = '?';
            for (int character = ' '; character < 0x7F; character++) {
                if (CellIs(png, column, row, character)) {
                    shown = static_cast<char>(character);
                    break;
                }
            }
            line += shown;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        printf("%s\n", line.c_str());
    }
    return 0;
}
