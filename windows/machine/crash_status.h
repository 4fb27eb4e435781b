// A crash of vgaview.exe ends it with a status of its own, never one a
// run gives: Windows' own code for an access violation, 5, is DOS's
// "access denied", and a debugger or crash dialog could make it 0.
#pragma once

#include <stdint.h>

// sysexits.h's EX_SOFTWARE: no DOS code, no status of vgaview's.
const uint8_t CrashStatus = 70;

void InstallCrashStatus();
