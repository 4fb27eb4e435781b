// BIOS keyboard service:
//   INT 16h AH=00h  wait for a keystroke and take it: AX
//   INT 16h AH=01h  is one waiting? ZF clear when it is (it stays)
#include "viewer/viewer_machine.h"

void BiosWaitForKeystroke() {
    uint16_t ax = 0x0000;
    asm volatile("int $0x16" : "+a"(ax) : : "memory", "cc");
}

void BiosFlushKeyboard() {
    for (;;) {
        uint16_t ax = 0x0100;
        bool empty;
        asm volatile("int $0x16" : "+a"(ax), "=@ccz"(empty) : : "memory");
        if (empty) {
            return;
        }
        BiosWaitForKeystroke();
    }
}
