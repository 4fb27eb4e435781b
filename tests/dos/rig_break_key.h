// The break key, as a PC BIOS makes it, for the DOS test rig.
#pragma once

// Empties the keyboard buffer, sets the break bit, calls INT 1Bh and puts a
// 0000h keystroke in the buffer.
void PressBreakKey();
