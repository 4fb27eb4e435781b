// A key of the page's keyboard as the BIOS keystroke of the same key table
// the window uses (pc/bios/pc_keys.h). The page names the key by its group
// (pc_keys.h's KeyGroup, in order) and its scan code (the F-key number for F1
// to F12), from KeyboardEvent.code.
#include <stdint.h>

#include "pc/bios/pc_keys.h"

// NoKeystroke for a key the PC does not give with these modifiers.
extern "C" __attribute__((export_name("PageKeystroke"))) uint32_t
PageKeystroke(uint8_t group, uint8_t code, bool shift, bool ctrl, bool alt, bool capsLock) {
    if (group > static_cast<uint8_t>(KeyGroup::Keypad)) {
        return NoKeystroke;
    }
    return PcKeystroke({static_cast<KeyGroup>(group), code}, {shift, ctrl, alt}, capsLock);
}
