// The DOS process the program runs as, on a desktop host:
//   INT 21h AH=4Ch  end with the status in AL; DOS closes the files left open
// Implements DosExit of viewer/viewer_machine.h.
#pragma once

#include <stdint.h>

// Runs program, its globals zero, until it ends through DosExit; returns
// its status.
uint8_t RunDosProgram(void (*program)());
// The host's file services: every file the program left open closed.
void DosCloseAllFiles();
