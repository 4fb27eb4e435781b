// What a run leaves in the capture folder (--capture): wait.png at the key
// wait, then at the end exit.png, or text.txt when the program is back in
// text mode. A capture asked for and not written must not look like
// success.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

// Several pictures: each run's captures in a folder of its own in the
// folder asked for, named by its picture's place on the command line:
// FOLDER/1, FOLDER/2, ...; one picture's in FOLDER itself. Empty: none.
std::string PictureCaptureFolder(const std::string &folder, size_t place, size_t pictures);
// Empty: no captures.
void SetCaptureFolder(const std::string &folder);
void CaptureKeyWait();
void CaptureRunEnd(bool graphicsMode);
// The run's status as vgaview ends with it: CaptureFailedStatus where the
// program ended with 0 and a capture was not written. *failures gets a
// line for each, for the host to tell once the monitor has given the
// terminal back; the failures are then forgotten.
uint8_t StatusWithCaptures(uint8_t status, std::string *failures);
