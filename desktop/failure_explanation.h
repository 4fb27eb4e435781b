// The line vgaview adds on standard error, for a person at a terminal, when
// the program ends with a failure: what the code means for the file, in
// words. The program's own report on standard output stays as it is.
#pragma once

#include <stdint.h>

#include <string>

// Empty for 0, 255 (a normal end, the break key or an interruption) and the
// machine's own CaptureFailedStatus.
std::string ExplainFailure(uint8_t status);
