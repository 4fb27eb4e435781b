// Display memory of mode 13h at segment A000h, through GS: the compiled code
// keeps DS = ES = SS for its own segment and never uses GS, nor do DOS and
// the BIOS, so GS is loaded once and each pixel is one store.
#include "dos/vga_memory.h"

#include "display/display_machine.h"

void SetDisplaySegment() {
    asm volatile("movw %w0, %%gs" : : "r"(static_cast<uint16_t>(0xA000)));
}

// The offset in DI as a 16-bit address, which wraps at 64 KiB as the offset
// does: no widening to 32 bits first.
void StoreDisplayByte(uint16_t offset, uint8_t value) {
    asm volatile("movb %b0, %%gs:(%w1)" : : "q"(value), "D"(offset) : "memory");
}
