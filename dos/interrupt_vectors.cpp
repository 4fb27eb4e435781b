// Interrupt vectors through DOS:
//   INT 21h AH=35h  get vector AL: ES:BX
//   INT 21h AH=25h  set vector AL to DS:DX
#include "dos/interrupt_vectors.h"

uint32_t GetInterruptVector(uint8_t number) {
    uint16_t segment;
    uint16_t offset;
    // ES is the compiled code's too: kept.
    asm volatile("pushw %%es\n"
                 "int $0x21\n"
                 "movw %%es, %%ax\n"
                 "popw %%es"
                 : "=a"(segment), "=b"(offset)
                 : "a"(static_cast<uint16_t>(0x3500 | number)));
    return static_cast<uint32_t>(segment) << 16 | offset;
}

void SetInterruptVector(uint8_t number, uint32_t vector) {
    asm volatile("pushw %%ds\n"
                 "movw %w2, %%ds\n"
                 "int $0x21\n"
                 "popw %%ds"
                 :
                 : "a"(static_cast<uint16_t>(0x2500 | number)), "d"(static_cast<uint16_t>(vector)),
                   "r"(static_cast<uint16_t>(vector >> 16))
                 : "memory");
}

uint32_t ProgramVector(void (*handler)()) {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return static_cast<uint32_t>(segment) << 16 |
           static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler));
}
