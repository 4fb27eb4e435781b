// The program's file handles, as DOS keeps them in its job file table:
//   0 to 4   the standard devices (CON in, CON out, CON err, AUX, PRN)
//   5 to 19  files the program opened, the lowest free handle first
// A host keeps what it needs of each open file here: its own file and, where
// the host does not keep one itself, the position.
#pragma once

#include <stdint.h>

const uint16_t FirstFileHandle = 5;
const uint16_t FileHandleCount = 20;

struct DosFileHandle {
    bool open;
    int hostFile;
    uint32_t position;
};

extern DosFileHandle FileHandles[FileHandleCount];

// The lowest free handle, or FileHandleCount when every one is taken.
uint16_t FreeFileHandle();
// The handle's entry, or nullptr when it is not a file the program opened.
DosFileHandle *OpenFileHandle(uint16_t handle);
// Every handle free, as when DOS loads a program (and ends one).
void FreeAllFileHandles();
