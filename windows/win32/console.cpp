/*
 * Asks for the handle's console mode, which Windows gives only for a console, so a file, a pipe or
 * NUL answers false.
 */
#include "windows/win32/console.h"

#include <windows.h>

bool IsConsole(unsigned long which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}
