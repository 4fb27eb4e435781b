// The machine's screen as the page's canvas takes it: one RGBA word a pixel
// (red in the lowest byte), 320 x 200 in mode 13h through the DAC, or the
// 80 x 25 text screen as 640 x 200, each cell an 8 x 8 glyph of the BIOS font
// in its attribute's colours (bit 7 taken as background, not blink).
#include <stdint.h>

#include "pc/bios/bios_font.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/text_screen.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"

namespace {
const uint16_t GlyphSize = 8;
const uint16_t TextPixelsWide = TextColumns * GlyphSize;

// The text mode's 16 colours as a VGA's BIOS loads them, 8 bits a channel.
const uint32_t TextColours[16] = {0x000000, 0xaa0000, 0x00aa00, 0xaaaa00, 0x0000aa, 0xaa00aa,
                                  0x0055aa, 0xaaaaaa, 0x555555, 0xff5555, 0x55ff55, 0xffff55,
                                  0x5555ff, 0xff55ff, 0x55ffff, 0xffffff};

uint32_t Opaque(uint32_t colour) {
    return 0xFF000000u | colour;
}

uint32_t DacLevel(uint8_t level) {
    return static_cast<uint32_t>(((level & 0x3F) * 255 + 31) / 63);
}
} // namespace

uint32_t ScreenPixels[TextPixelsWide * TextRows * GlyphSize];

extern "C" {
__attribute__((export_name("DacColour"))) uint32_t DacColour(uint8_t entry) {
    return Opaque(DacLevel(DacPalette[entry][0]) | DacLevel(DacPalette[entry][1]) << 8 |
                  DacLevel(DacPalette[entry][2]) << 16);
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
            const uint32_t ink = Opaque(TextColours[cell.attribute & 0x0F]);
            const uint32_t paper = Opaque(TextColours[(cell.attribute >> 4) & 0x07]);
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
}
