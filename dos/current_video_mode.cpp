// INT 10h AH=0Fh: AL the current video mode, AH the columns, BH the page.
#include "dos/current_video_mode.h"

uint8_t CurrentVideoMode() {
    uint16_t ax = 0x0F00;
    // Some BIOSes lose BP across INT 10h.
    asm volatile("pushl %%ebp\n"
                 "int $0x10\n"
                 "popl %%ebp"
                 : "+a"(ax)
                 :
                 : "bx", "si", "di", "cc");
    return static_cast<uint8_t>(ax & 0x7F); // bit 7: the mode was set without clearing
}
