// The machine's screen as the page's canvas takes it: one RGBA word a pixel
// (red in the lowest byte), 320 x 200 in mode 13h through the DAC, or the
// 80 x 25 text screen as 640 x 200, each cell an 8 x 8 glyph of the BIOS font
// in its attribute's colours (bit 7 taken as background, not blink); where it
// goes on the canvas; and the text screen's rows, for the page's scripts.
#include <stdint.h>

#include "pc/bios/bios_font.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/text_screen.h"
#include "pc/hardware/vga_memory.h"
#include "screen/dac_levels.h"
#include "screen/four_by_three_scale.h"
#include "screen/text_colours.h"
#include "screen/text_rows.h"

namespace {
const uint16_t GlyphSize = 8;
const uint16_t TextPixelsWide = TextColumns * GlyphSize;

uint32_t Rgba(uint32_t rgb) {
    return 0xFF000000u | (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

uint32_t TextColour(uint8_t nibble) {
    const uint8_t *colour = TextColours[nibble];
    return 0xFF000000u | colour[0] | uint32_t{colour[1]} << 8 | uint32_t{colour[2]} << 16;
}

uint32_t DacColour(uint8_t entry) {
    return Rgba(DacEntryRgb(entry));
}
} // namespace

uint32_t ScreenPixels[TextPixelsWide * TextRows * GlyphSize];
// A band of the canvas, ScaledBandRows rows of at most LargestScaledWidth
// pixels, the screen scaled 4:3 into it as the Linux window scales it.
const int32_t ScaledBandRows = 32;
uint32_t ScaledBand[LargestScaledWidth * ScaledBandRows];
char TextScreenText[TextScreenTextBytes];

extern "C" {
__attribute__((export_name("VisibleDisplayBytes"))) uint32_t ShownDisplayBytes() {
    return VisibleDisplayBytes;
}

// Fills ScreenPixels and returns the screen's width in pixels.
__attribute__((export_name("DrawScreen"))) uint32_t DrawScreen() {
    if (VideoMode == GraphicsMode320x200) {
        uint32_t colours[256];
        for (uint16_t entry = 0; entry < 256; entry++) {
            colours[entry] = DacColour(static_cast<uint8_t>(entry));
        }
        for (uint32_t i = 0; i < VisibleDisplayBytes; i++) {
            ScreenPixels[i] = colours[DisplayMemory[i]];
        }
        return DisplayWidth;
    }
    for (uint16_t row = 0; row < TextRows; row++) {
        for (uint16_t column = 0; column < TextColumns; column++) {
            const TextCell cell = TextScreen[row][column];
            const uint32_t ink = TextColour(cell.attribute & 0x0F);
            const uint32_t paper = TextColour((cell.attribute >> 4) & 0x07);
            uint32_t *pixel = ScreenPixels + row * GlyphSize * TextPixelsWide + column * GlyphSize;
            for (uint16_t y = 0; y < GlyphSize; y++, pixel += TextPixelsWide) {
                const uint8_t line = BiosFont8x8[cell.character][y];
                for (uint16_t x = 0; x < GlyphSize; x++) {
                    pixel[x] = (line & (0x80 >> x)) != 0 ? ink : paper;
                }
            }
        }
    }
    return TextPixelsWide;
}

// Fills ScaledBand with the rows from firstRow of a canvas of width x
// height, the screen as DrawScreen left it, sourceWidth pixels wide, between
// bars of DAC entry 0; returns how many rows it holds.
__attribute__((export_name("ScaleScreenBand"))) int32_t
ScaleScreenBand(int32_t width, int32_t height, int32_t firstRow, int32_t sourceWidth) {
    const int32_t rows = height - firstRow < ScaledBandRows ? height - firstRow : ScaledBandRows;
    ScaleFourByThreeRows(ScreenPixels, sourceWidth, DisplayHeight, DacColour(0), width, height,
                         firstRow, rows, ScaledBand, width);
    return rows;
}

// Fills TextScreenText and returns its length.
__attribute__((export_name("WriteTextScreenText"))) uint32_t WriteTextScreenText() {
    return TextScreenRows(TextScreenText);
}
}
