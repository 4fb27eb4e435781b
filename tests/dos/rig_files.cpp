// The rig's capture files:
//   INT 21h AH=3Ch  create file DS:DX, attributes CX = 0: AX = handle
//   INT 21h AH=40h  write CX bytes from DS:DX to handle BX
//   INT 21h AH=3Eh  close handle BX
//   INT 10h AX=1130h  font information: BH = which font, ES:BP its glyphs
//   ports 3C7h (DAC read index) and 3C9h (DAC data): three levels an entry
#include "rig_files.h"

#include "dos/dos_call.h"

namespace {
const uint16_t DisplaySegment = 0xA000;
const uint16_t DisplayBytes = 64000;

uint8_t DacLevels[768];

void ReadDac() {
    asm volatile("outb %b0, %w1"
                 :
                 : "a"(static_cast<uint8_t>(0)), "Nd"(static_cast<uint16_t>(0x3C7)));
    for (uint8_t &level : DacLevels) {
        asm volatile("inb %w1, %b0" : "=a"(level) : "Nd"(static_cast<uint16_t>(0x3C9)));
    }
}
} // namespace

uint16_t CreateCaptureFile(const char *name) {
    uint16_t ax = 0x3C00;
    return CallDos(&ax, 0, 0, NearAddress(name)) ? 0 : ax;
}

void WriteFarBytes(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count) {
    uint16_t ax = 0x4000;
    asm volatile("pushw %%ds\n"
                 "movw %w4, %%ds\n"
                 "int $0x21\n"
                 "popw %%ds"
                 : "+a"(ax), "+b"(handle), "+c"(count), "+d"(offset)
                 : "r"(segment)
                 : "memory", "cc");
}

void WriteNearBytes(uint16_t handle, const void *bytes, uint16_t count) {
    uint16_t ax = 0x4000;
    CallDos(&ax, handle, count, NearAddress(bytes));
}

void CloseCaptureFile(uint16_t handle) {
    uint16_t ax = 0x3E00;
    CallDos(&ax, handle, 0, 0);
}

void WriteGraphicsScreen(uint16_t handle) {
    WriteFarBytes(handle, DisplaySegment, 0, DisplayBytes);
    ReadDac();
    WriteNearBytes(handle, DacLevels, sizeof DacLevels);
}

void WriteBiosFont(uint16_t handle) {
    const uint16_t halves[2] = {0x0300, 0x0400};
    for (const uint16_t which : halves) {
        uint16_t ax = 0x1130;
        uint16_t bx = which;
        uint16_t segment, offset;
        asm volatile("pushl %%ebp\n"
                     "pushw %%es\n"
                     "int $0x10\n"
                     "movw %%bp, %%si\n"
                     "movw %%es, %%di\n"
                     "popw %%es\n"
                     "popl %%ebp"
                     : "+a"(ax), "+b"(bx), "=S"(offset), "=D"(segment)
                     :
                     : "cx", "dx", "memory", "cc");
        WriteFarBytes(handle, segment, offset, 128 * 8);
    }
}
