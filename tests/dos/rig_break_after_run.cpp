// The break key after the viewer's end, as the next program meets it:
//   INT 21h AH=48h  allocate BX paragraphs: AX = segment; BX = FFFFh fails
//                   with the largest free block in BX
//   INT 21h AH=49h  free the block at ES
//   INT 21h AH=35h/25h  get and set the vectors 03h and 1Bh
//   INT 03h         what the filling (CCh) runs: the rig's trap
//   0040:001Ah/1Ch, 0040:0071h  the keyboard buffer and break bit, cleared
// The memory the viewer had is taken, as the next program loaded would take
// it, and filled with CCh: a vector left into it then runs INT 3 at once,
// where a real PC would run the next program's bytes and crash.
#include "rig_break_after_run.h"

#include "dos/interrupt_vectors.h"
#include "rig_break_key.h"
#include "rig_far_memory.h"

extern "C" {
uint8_t RanIntoFreedMemory;
uint8_t OwnBreakHandlerRan;
void FreedMemoryTrap();
void OwnBreakHandler();
}

// The trap's frame lies on the INT 1Bh one: dropping it returns from INT 1Bh.
asm(".text\n"
    "FreedMemoryTrap:\n"
    "    movb $1, %cs:RanIntoFreedMemory\n"
    "    addw $6, %sp\n"
    "    iretw\n"
    "OwnBreakHandler:\n"
    "    movb $1, %cs:OwnBreakHandlerRan\n"
    "    iretw\n");

namespace {
const uint8_t Int3 = 0xCC;
const uint16_t ChunkParagraphs = 0x0FFF; // 65,520 bytes: one STOSB run
const uint16_t BiosDataSegment = 0x40;
const uint16_t KeyboardHead = 0x1A;
const uint16_t KeyboardTail = 0x1C;
const uint16_t BreakByte = 0x71;

uint16_t Allocate(uint16_t *paragraphs) {
    uint16_t ax = 0x4800;
    bool carry;
    asm volatile("int $0x21" : "+a"(ax), "+b"(*paragraphs), "=@ccc"(carry) : : "memory");
    return carry ? 0 : ax;
}

// 0 when nothing is free.
uint16_t TakeFreeMemory(uint16_t *paragraphs) {
    *paragraphs = 0xFFFF;
    Allocate(paragraphs);
    return *paragraphs == 0 ? 0 : Allocate(paragraphs);
}

void FreeMemory(uint16_t segment) {
    uint16_t ax = 0x4900;
    asm volatile("pushw %%es\n"
                 "movw %w1, %%es\n"
                 "int $0x21\n"
                 "popw %%es"
                 : "+a"(ax)
                 : "r"(segment)
                 : "memory", "cc");
}

void Fill(uint16_t segment, uint16_t paragraphs) {
    while (paragraphs != 0) {
        const uint16_t chunk = paragraphs < ChunkParagraphs ? paragraphs : ChunkParagraphs;
        uint16_t count = static_cast<uint16_t>(chunk * 16);
        asm volatile("pushw %%es\n"
                     "movw %w2, %%es\n"
                     "xorw %%di, %%di\n"
                     "rep stosb\n"
                     "popw %%es"
                     : "+c"(count)
                     : "a"(Int3), "r"(segment)
                     : "di", "memory");
        segment = static_cast<uint16_t>(segment + chunk);
        paragraphs = static_cast<uint16_t>(paragraphs - chunk);
    }
}

void BreakKeyThenInterrupts() {
    PressBreakKey();
    asm volatile("sti" ::: "memory");
}

// The 0000h keystroke and the break bit would reach the next case.
void ForgetBreakKey() {
    PokeByte(BiosDataSegment, KeyboardHead, PeekByte(BiosDataSegment, KeyboardTail));
    PokeByte(BiosDataSegment, KeyboardHead + 1, PeekByte(BiosDataSegment, KeyboardTail + 1));
    PokeByte(BiosDataSegment, BreakByte,
             static_cast<uint8_t>(PeekByte(BiosDataSegment, BreakByte) & 0x7F));
}
} // namespace

BreakAfterRun PressBreakKeyAfterRun() {
    uint16_t paragraphs;
    const uint16_t block = TakeFreeMemory(&paragraphs);
    Fill(block, block != 0 ? paragraphs : 0);
    const uint32_t trapBefore = GetInterruptVector(0x03);
    SetInterruptVector(0x03, ProgramVector(FreedMemoryTrap));

    BreakKeyThenInterrupts(); // INT 1Bh as the viewer left it
    const uint32_t leftVector = GetInterruptVector(0x1B);
    SetInterruptVector(0x1B, ProgramVector(OwnBreakHandler));
    BreakKeyThenInterrupts();
    SetInterruptVector(0x1B, leftVector);

    SetInterruptVector(0x03, trapBefore);
    ForgetBreakKey();
    if (block != 0) {
        FreeMemory(block);
    }
    return {block != 0, RanIntoFreedMemory == 0, OwnBreakHandlerRan};
}
