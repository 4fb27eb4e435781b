/*
 * Takes palette levels one byte at a time. Setting the index also restarts the step, so a
 * half-written entry does not shift the colours that follow.
 */
#include "pc/hardware/vga_dac.h"

#include <string.h>

uint8_t DacPalette[256][3];
uint8_t DacWriteIndex;
uint8_t DacWriteStep;

void DacWriteIndexRegister(uint8_t index) {
    DacWriteIndex = index;
    DacWriteStep = 0;
}

void DacWriteData(uint8_t level) {
    DacPalette[DacWriteIndex][DacWriteStep] = level & 0x3F;
    if (++DacWriteStep == 3) {
        DacWriteStep = 0;
        DacWriteIndex++;
    }
}

void PowerOnVgaDac() {
    memset(DacPalette, 0, sizeof DacPalette);
    DacWriteIndexRegister(0);
}
