// A clock finer than the BIOS tick, for timing the viewer in the DOS test rig.
#pragma once

#include <stdint.h>

// Counter 0 counts once down a tick (mode 2) instead of twice (the BIOS's
// mode 3); the ticks go on at 18.2 Hz. StopFineClock puts mode 3 back.
void StartFineClock();
void StopFineClock();
// Timer periods (1/1,193,182 s): the BIOS tick count times 65,536 plus the periods of the
// current tick; the low 32 bits, which a difference of under an hour wants.
uint32_t FineTime();
