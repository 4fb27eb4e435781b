/*
 * Starts the machine for a message alone, writes the lines through the BIOS teletype, then
 * captures, holds and closes in that order, so the monitor is still open while the message is on
 * show.
 */
#include "linux/machine/message_screen.h"

#include "desktop/capture_layout.h"
#include "linux/machine/machine.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/vga_dac.h"
#include "screen/text_colours.h"

namespace {
const uint8_t LightGrey = 7;
const uint8_t White = 15;

// The DAC takes 6-bit levels, so an 8-bit level loses its low two bits: 170 becomes 42. The index
// is written once, and the entry's levels then follow through the data register.
void SetDacEntryAsText(uint8_t entry) {
    DacWriteIndexRegister(entry);
    for (const uint8_t level : TextColours[entry]) {
        DacWriteData(static_cast<uint8_t>(level >> 2));
    }
}
} // namespace

void HoldMessageScreen(const std::string &captureFolder, const Monitor *monitor,
                       const std::vector<std::string> &lines, const char *why) {
    StartMachine(captureFolder, monitor);
    BiosSetVideoMode(GraphicsMode320x200);
    // After the mode set, since on a VGA setting a mode loads that mode's own palette over these
    // entries.
    SetDacEntryAsText(LightGrey);
    SetDacEntryAsText(White);
    BiosTeletype('\n', 0); // a margin of a cell each side
    for (size_t line = 0; line < lines.size(); line++) {
        BiosTeletype(' ', 0);
        for (const char character : lines[line]) {
            BiosTeletype(character, line == 0 ? White : LightGrey);
        }
        BiosTeletype('\r', 0);
        BiosTeletype('\n', 0);
    }
    CaptureRunEnd(true);
    if (monitor->holdFinalScreen != nullptr) {
        monitor->holdFinalScreen(why);
    }
    CloseMachineMonitor();
}
