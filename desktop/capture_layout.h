// What a run leaves in the capture folder (--capture): wait.png at the key
// wait, then at the end exit.png, or text.txt when the program is back in
// text mode. A capture asked for and not written must not look like
// success.
#pragma once

#include <stdint.h>

#include <string>

// Empty: no captures.
void SetCaptureFolder(const std::string &folder);
void CaptureKeyWait();
void CaptureRunEnd(bool graphicsMode);
// The run's status as vgaview ends with it: CaptureFailedStatus where the
// program ended with 0 and a capture was not written. *failures gets a
// line for each, for the host to tell once the monitor has given the
// terminal back; the failures are then forgotten.
uint8_t StatusWithCaptures(uint8_t status, std::string *failures);
