#include "display/display_machine.h"
#include "display/graphics.h"

namespace {
const uint8_t VideoMode320x200x256 = 0x13;
const uint16_t DacWriteIndexPort = 0x3C8;
const uint16_t DacDataPort = 0x3C9;
} // namespace

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    WritePortByte(DacWriteIndexPort, index);
    WritePortByte(DacDataPort, red);
    WritePortByte(DacDataPort, green);
    WritePortByte(DacDataPort, blue);
}

void InitGraphics() {
    BiosSetVideoMode(VideoMode320x200x256);
    for (uint16_t index = 0; index < 256; index++) {
        // 3-bit fields reach DAC level 63 in steps of 9, the 2-bit blue in steps of 21.
        SetDacEntry(static_cast<uint8_t>(index), static_cast<uint8_t>((index >> 5) * 9),
                    static_cast<uint8_t>(((index >> 2) & 7) * 9),
                    static_cast<uint8_t>((index & 3) * 21));
    }
}
