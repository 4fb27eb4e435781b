// The codes DOS's INT 21h file services return in AX with the carry set, and
// those the program's critical-error handler (INT 24h) makes of a device's
// failure: 150 + the critical-error number.
#pragma once

#include <stdint.h>

const uint16_t DosInvalidFunction = 1;
const uint16_t DosFileNotFound = 2;
const uint16_t DosPathNotFound = 3;
const uint16_t DosTooManyOpenFiles = 4;
const uint16_t DosAccessDenied = 5;
const uint16_t DosInvalidHandle = 6;
const uint16_t DosInsufficientMemory = 8;
const uint16_t DosInvalidAccessCode = 12;
const uint16_t DosSharingViolation = 32;

const uint16_t CriticalErrorBase = 150;
const uint16_t DosDriveNotReady = CriticalErrorBase + 2;
const uint16_t DosReadFault = CriticalErrorBase + 11;
const uint16_t DosGeneralFailure = CriticalErrorBase + 12;
