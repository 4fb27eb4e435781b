// BIOS video service:
//   INT 10h AH=00h  set mode AL (13h, 03h)
//   INT 10h AH=0Eh  teletype AL at the cursor, page BH, colour BL (graphics
//                   modes; in text modes the cell keeps its attribute)
//   INT 10h AH=0Fh  current mode: AL
// Some BIOSes lose BP, SI or DI in these calls: kept here.
#include "dos/video_bios.h"

#include "display/display_machine.h"
#include "dos/current_video_mode.h"
#include "viewer/viewer_machine.h"

void BiosSetVideoMode(uint8_t mode) {
    uint16_t ax = mode;
    asm volatile("pushl %%ebp\n"
                 "int $0x10\n"
                 "popl %%ebp"
                 : "+a"(ax)
                 :
                 : "bx", "cx", "dx", "si", "di", "memory", "cc");
}

void BiosSetTextMode() {
    BiosSetVideoMode(TextMode80x25);
}

void BiosTeletype(char character, uint8_t colour) {
    uint16_t ax = static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(character));
    uint16_t bx = colour; // page 0
    asm volatile("pushl %%ebp\n"
                 "int $0x10\n"
                 "popl %%ebp"
                 : "+a"(ax), "+b"(bx)
                 :
                 : "cx", "dx", "si", "di", "memory", "cc");
}

void ReplaceUnusualStartMode() {
    const uint8_t mode = CurrentVideoMode();
    if (mode > TextMode80x25 && mode != 0x07) {
        BiosSetVideoMode(TextMode80x25);
    }
}
