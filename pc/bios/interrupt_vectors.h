// The two vectors the program hooks, and what the machine does when they fire:
//   INT 1Bh  the BIOS calls it on the break key (Ctrl-Break); by default an IRET
//   INT 23h  DOS calls it on a Ctrl-C it acts on; by default it ends the program
// Before the program hooks them the defaults apply. Implements
// InstallBreakHandlers of viewer/viewer_machine.h.
#pragma once

extern bool BreakVectorHooked;
extern bool InterruptionVectorHooked;

// Both at their defaults.
void PowerOnInterruptVectors();

void RaiseBreakInterrupt();
[[noreturn]] void RaiseInterruptionInterrupt();
