#include "display/display_machine.h"
#include "display/graphics.h"

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    WritePortByte(DacWriteIndexPort, index);
    WritePortByte(DacDataPort, red);
    WritePortByte(DacDataPort, green);
    WritePortByte(DacDataPort, blue);
}

void InitGraphics() {
    BiosSetVideoMode(GraphicsMode320x200);
    for (uint16_t index = 0; index < 256; index++) {
        // 3-bit fields reach DAC level 63 in steps of 9, the 2-bit blue in steps of 21.
        SetDacEntry(static_cast<uint8_t>(index), static_cast<uint8_t>((index >> 5) * 9),
                    static_cast<uint8_t>(((index >> 2) & 7) * 9),
                    static_cast<uint8_t>((index & 3) * 21));
    }
}
