// The break key as a PC BIOS's keyboard interrupt makes it:
//   0040:001Ah/1Ch  keyboard buffer head and tail: head = tail empties it
//   0040:0071h      bit 7 set: the break key was pressed
//   INT 1Bh         the break key's vector
//   INT 16h AH=05h  put the 0000h keystroke in the buffer
#include "rig_break_key.h"

#include "rig_far_memory.h"

namespace {
const uint16_t BiosDataSegment = 0x40;
const uint16_t KeyboardHead = 0x1A;
const uint16_t KeyboardTail = 0x1C;
const uint16_t BreakByte = 0x71;
} // namespace

void PressBreakKey() {
    asm volatile("cli" ::: "memory"); // as in the keyboard interrupt
    PokeByte(BiosDataSegment, KeyboardHead, PeekByte(BiosDataSegment, KeyboardTail));
    PokeByte(BiosDataSegment, KeyboardHead + 1, PeekByte(BiosDataSegment, KeyboardTail + 1));
    PokeByte(BiosDataSegment, BreakByte,
             static_cast<uint8_t>(PeekByte(BiosDataSegment, BreakByte) | 0x80));
    asm volatile("int $0x1B" ::: "memory");
    uint16_t ax = 0x0500;
    asm volatile("int $0x16" : "+a"(ax) : "c"(static_cast<uint16_t>(0)) : "memory", "cc");
}
