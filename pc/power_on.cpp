/*
 * Keeps no state of its own: a call runs the parts' own resets again, the hardware's first and
 * then those of the BIOS.
 */
#include "pc/power_on.h"

#include "pc/bios/interrupt_vectors.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/io_ports.h"
#include "pc/hardware/text_screen.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"

void PowerOnPc() {
    PowerOnIoPorts();
    PowerOnVgaDac();
    PowerOnVgaMemory();
    PowerOnTextScreen();
    PowerOnInterruptVectors();
    PowerOnKeyboardBuffer();
    PowerOnVideoBios(); // last: it sets text mode on the screens above
}
