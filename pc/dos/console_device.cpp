/*
 * Sends a counted text to the teletype byte by byte, zeros included.
 */
#include "pc/dos/console_device.h"

#include "viewer/viewer_machine.h"

void ConsoleWrite(const char *text, uint16_t length) {
    for (uint16_t i = 0; i < length; i++) {
        BiosTeletype(text[i], ConsoleColour);
    }
}
