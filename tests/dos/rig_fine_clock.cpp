// A clock finer than the BIOS tick:
//   port 43h    timer mode: 34h counter 0 in mode 2, 36h in mode 3, both with
//               the divisor to follow; 00h latches counter 0's count
//   port 40h    counter 0: divisor or latched count, low byte first; 0 is 65,536
//   port 20h    interrupt controller: 0Ah, then a read gives the requests
//               (bit 0: the timer's interrupt waits to be served)
//   0040:006Ch  the BIOS tick count, 32 bits, which that interrupt increments
#include "rig_fine_clock.h"

#include "rig_far_memory.h"

namespace {
const uint16_t BiosDataSegment = 0x40;
const uint16_t TickCount = 0x6C;

void Out(uint16_t port, uint8_t value) {
    asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

uint8_t In(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

void SetCounter0Mode(uint8_t mode) {
    Out(0x43, mode);
    Out(0x40, 0);
    Out(0x40, 0);
}

uint32_t Ticks() {
    uint32_t ticks = 0;
    for (uint16_t byte = 4; byte-- > 0;) {
        ticks = ticks << 8 | PeekByte(BiosDataSegment, static_cast<uint16_t>(TickCount + byte));
    }
    return ticks;
}
} // namespace

void StartFineClock() {
    SetCounter0Mode(0x34);
}

void StopFineClock() {
    SetCounter0Mode(0x36);
}

uint32_t FineTime() {
    uint16_t flags;
    asm volatile("pushfw\n"
                 "popw %0\n"
                 "cli"
                 : "=r"(flags)
                 :
                 : "memory");
    Out(0x43, 0x00);
    const uint8_t low = In(0x40);
    const uint16_t count = static_cast<uint16_t>(In(0x40) << 8 | low);
    Out(0x20, 0x0A);
    const bool tickWaits = (In(0x20) & 1) != 0;
    uint32_t ticks = Ticks();
    if ((flags & 0x200) != 0) {
        asm volatile("sti" ::: "memory");
    }
    const uint16_t intoTick = static_cast<uint16_t>(0 - count);
    // Counted down past 0 with the tick not yet counted: early in the new tick.
    if (tickWaits && intoTick < 0x8000) {
        ticks++;
    }
    return ticks << 16 | intoTick;
}
