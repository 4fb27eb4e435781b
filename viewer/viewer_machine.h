// The services of the PC and DOS that the viewer uses, as plain functions.
// One implementation is linked in: the emulated PC (pc/, with its host in
// linux/ or web/) or the real one (dos/).
#pragma once

#include <stdint.h>

// DOS file services. Each returns 0 or the DOS error code of the failed call;
// a device error is already turned into 150 + its critical-error number.
uint16_t DosOpenFile(const char *name, uint16_t *handle); // INT 21h 3Dh, access mode 2
uint16_t DosReadFile(uint16_t handle, uint8_t *buffer, uint16_t count,
                     uint16_t *bytesRead); // INT 21h 3Fh
uint16_t DosCloseFile(uint16_t handle);    // INT 21h 3Eh

// DOS console and termination.
void DosWriteStandardOutput(const char *text, uint16_t length); // INT 21h 40h, handle 1
[[noreturn]] void DosExit(uint8_t status);                      // INT 21h 4Ch

// BIOS keyboard: wait for and take one keystroke; discard every waiting one.
void BiosWaitForKeystroke(); // INT 16h 00h
void BiosFlushKeyboard();

// BIOS video: text mode 03h, and teletype output at the cursor.
const uint8_t TextMode80x25 = 0x03;
void BiosSetTextMode();                            // INT 10h 00h, AL = 03h
void BiosTeletype(char character, uint8_t colour); // INT 10h 0Eh

// Hooks the break key and the system's interruption to the two handlers
// below, which the program provides and the machine calls.
void InstallBreakHandlers();

// Called by the machine when the break key is pressed; must only take note.
void OnBreakKey();
// Called by the machine when the system interrupts the run (Ctrl-C); ends it.
[[noreturn]] void OnInterruption();
