// A key of the page's keyboard as the BIOS keystroke of the same key table
// the window uses (pc/bios/pc_keys.h). The page names the key by its group
// and its scan code (the F-key number for F1 to F12), from KeyboardEvent.code.
#include <stdint.h>

#include "pc/bios/pc_keys.h"

namespace {
enum KeyGroup : uint8_t { TypingKeys, FunctionKeys, CursorKeys, KeypadKeys };

bool IsLetter(uint8_t scan) {
    return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
           (scan >= 0x2C && scan <= 0x32);
}
} // namespace

// character: the keypad key's character, NumLock taken as on. The result is
// NoKeystroke for a key the PC does not give with these modifiers.
extern "C" __attribute__((export_name("PageKeystroke"))) uint32_t
PageKeystroke(uint8_t group, uint8_t scan, uint8_t character, bool shift, bool ctrl, bool alt,
              bool capsLock) {
    KeyModifiers held = {shift, ctrl, alt};
    switch (group) {
    case TypingKeys:
        if (capsLock && IsLetter(scan)) {
            held.shift = !held.shift;
        }
        return TypingKeystroke(scan, held);
    case FunctionKeys:
        return FunctionKeystroke(scan, held);
    case CursorKeys:
        return CursorKeystroke(scan, held);
    case KeypadKeys:
        return static_cast<uint16_t>(scan << 8 | character);
    default:
        return NoKeystroke;
    }
}
