// Whether a standard handle is the console a person types at and reads:
// _isatty() says so of any character device, NUL too.
#pragma once

// which: STD_INPUT_HANDLE, STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
bool IsConsole(unsigned long which);
