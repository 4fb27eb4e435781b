// Display memory of mode 13h at segment A000h, through GS: the compiled code
// keeps DS = ES = SS for its own segment and never uses GS.
#include "display/display_machine.h"

void StoreDisplayByte(uint16_t offset, uint8_t value) {
    asm volatile("movw %w2, %%gs\n"
                 "movb %b0, %%gs:(%k1)"
                 :
                 : "q"(value), "r"(static_cast<uint32_t>(offset)),
                   "r"(static_cast<uint16_t>(0xA000))
                 : "memory");
}
