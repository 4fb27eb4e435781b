// Bytes outside the rig's own segment, for the DOS test rig.
#pragma once

#include <stdint.h>

// Goes through FS, which stays changed, so DS and ES remain as compiled code expects.
inline uint8_t PeekByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    // The address uses a whole 32-bit register, so offset is zero-extended: stray upper bits would
    // change the address.
    asm volatile("movw %w1, %%fs\n"
                 "movb %%fs:(%k2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset))
                 : "memory");
    return value;
}

inline void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    asm volatile("movw %w0, %%fs\n"
                 "movb %b1, %%fs:(%k2)"
                 :
                 : "r"(segment), "q"(value), "r"(static_cast<uint32_t>(offset))
                 : "memory");
}
