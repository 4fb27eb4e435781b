// The rig's hooks on the viewer's BIOS keyboard and DOS file calls.
#pragma once

#include <stdint.h>

// The nth read (INT 21h 3Fh) of the run, from 1, first simulates the break
// key; 0: never.
extern uint16_t BreakAtRead;
// The nth read first calls INT 23h, as DOS does on a Ctrl-C it acts on; 0: never.
extern uint16_t InterruptAtRead;
// The viewer's open (INT 21h 3Dh) first finds every file handle of the
// viewer taken, each by an open of C:\VGAVIEW.COM for reading.
extern bool TakeEveryHandle;

// The fine clock's time (rig_fine_clock.h) at the viewer's open and at its
// first key wait, when TimeTheDraw is set; the clock is started beforehand.
extern bool TimeTheDraw;
extern uint32_t OpenedAt;
extern uint32_t FirstWaitAt;

// What the viewer wrote to standard output (INT 21h AH=40h, handle 1), kept
// as DOS passes it on to the console; the first StandardOutputSize bytes.
const uint16_t StandardOutputSize = 512;
extern uint8_t StandardOutput[StandardOutputSize];
extern uint16_t StandardOutputLength;

// Hooks INT 16h and INT 21h; UnhookViewerCalls puts them back.
void HookViewerCalls();
void UnhookViewerCalls();
