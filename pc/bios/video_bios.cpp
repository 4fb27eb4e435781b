/*
 * Draws teletype output at one cursor shared by both modes. BiosSetVideoMode clears the screen and
 * homes the cursor; BiosTeletype then places a glyph or a text cell by VideoMode and moves on,
 * with LineFeed scrolling once the last row is reached.
 */
#include "pc/bios/video_bios.h"

#include <string.h>

#include "display/display_machine.h"
#include "pc/bios/bios_font.h"
#include "pc/hardware/text_screen.h"
#include "pc/hardware/vga_memory.h"
#include "viewer/viewer_machine.h"

uint8_t VideoMode = TextMode80x25;
uint8_t CursorColumn;
uint8_t CursorRow;

namespace {
const uint8_t GlyphSize = 8;
const uint8_t GraphicsColumns = DisplayWidth / GlyphSize;

void DrawGlyph(uint8_t character, uint8_t colour) {
    const uint8_t *glyph = BiosFont8x8[character];
    // For column 3, row 2 the glyph's top left pixel is at 2 * 8 * 320 + 3 * 8 = 5144.
    uint8_t *line =
        DisplayMemory + (CursorRow * GlyphSize) * DisplayWidth + CursorColumn * GlyphSize;
    for (uint8_t y = 0; y < GlyphSize; y++, line += DisplayWidth) {
        for (uint8_t x = 0; x < GlyphSize; x++) {
            // Unset pixels are written as 0, so the glyph wipes what was under it.
            line[x] = (glyph[y] & (0x80 >> x)) != 0 ? colour : 0;
        }
    }
}

void ScrollGraphicsScreen() {
    const size_t lineBytes = GlyphSize * DisplayWidth;
    // Source and destination overlap, which memmove allows and memcpy does not.
    memmove(DisplayMemory, DisplayMemory + lineBytes, VisibleDisplayBytes - lineBytes);
    memset(DisplayMemory + VisibleDisplayBytes - lineBytes, 0, lineBytes);
}

void LineFeed() {
    if (CursorRow + 1 < TextRows) {
        CursorRow++;
    } else if (VideoMode == GraphicsMode320x200) {
        ScrollGraphicsScreen();
    } else {
        ScrollTextScreen();
    }
}
} // namespace

void BiosSetVideoMode(uint8_t mode) {
    if (mode == GraphicsMode320x200) {
        memset(DisplayMemory, 0, sizeof DisplayMemory);
    } else if (mode == TextMode80x25) {
        ClearTextScreen();
    } else {
        return; // a mode this adapter does not offer is ignored
    }
    // Reached only for an accepted mode, so a refused one leaves the mode and cursor untouched.
    VideoMode = mode;
    CursorColumn = 0;
    CursorRow = 0;
}

void BiosSetTextMode() {
    BiosSetVideoMode(TextMode80x25);
}

void BiosTeletype(char character, uint8_t colour) {
    const uint8_t columns = VideoMode == GraphicsMode320x200 ? GraphicsColumns : TextColumns;
    switch (character) {
    case '\a':
        return;
    case '\b':
        if (CursorColumn > 0) {
            CursorColumn--;
        }
        return;
    case '\r':
        CursorColumn = 0;
        return;
    case '\n':
        LineFeed();
        return;
    default:
        break;
    }
    if (VideoMode == GraphicsMode320x200) {
        DrawGlyph(static_cast<uint8_t>(character), colour);
    } else {
        TextScreen[CursorRow][CursorColumn].character = static_cast<uint8_t>(character);
    }
    // Wraps as soon as the last column is written, so the cursor never rests past the row's end,
    // and filling the last row scrolls at once.
    if (++CursorColumn == columns) {
        CursorColumn = 0;
        LineFeed();
    }
}

void PowerOnVideoBios() {
    BiosSetVideoMode(TextMode80x25);
}
