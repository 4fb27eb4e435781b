// One DOS service call, INT 21h, for the bindings in dos/.
#pragma once

#include <stdint.h>

// Calls INT 21h with AX, BX, CX and DX; leaves AX as DOS returns it (the
// result, or the error code when the carry is set) and returns the carry.
inline bool CallDos(uint16_t *ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    bool carry;
    asm volatile("int $0x21"
                 : "+a"(*ax), "=@ccc"(carry), "+b"(bx), "+c"(cx), "+d"(dx)
                 :
                 : "memory");
    return carry;
}

// A near pointer of the program's one segment, as DX takes it.
inline uint16_t NearAddress(const void *pointer) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}
