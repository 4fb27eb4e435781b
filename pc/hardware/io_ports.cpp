// The I/O port space as the program reaches it. Ports:
//   3C8h, 3C9h  the VGA DAC (vga_dac.h)
// Writes to any other port go nowhere, as on a bus with nothing behind them,
// and are counted.
#include "pc/hardware/io_ports.h"

#include "display/display_machine.h"
#include "pc/hardware/vga_dac.h"

uint32_t IoPortWritesElsewhere;

void WritePortByte(uint16_t port, uint8_t value) {
    switch (port) {
    case DacWriteIndexPort:
        DacWriteIndexRegister(value);
        break;
    case DacDataPort:
        DacWriteData(value);
        break;
    default:
        IoPortWritesElsewhere++;
        break;
    }
}

void PowerOnIoPorts() {
    IoPortWritesElsewhere = 0;
}
