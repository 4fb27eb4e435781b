// The PC keyboard as the BIOS reports it: a keystroke is the key's scan code
// (set 1, as INT 16h gives it) in the high byte and its character in the low,
// with the US layout. Keys of the grey cursor block carry E0h as character,
// as an enhanced keyboard's BIOS stores them. 0 stands for "no keystroke".
#pragma once

#include <stdint.h>

struct KeyModifiers {
    bool shift;
    bool ctrl;
    bool alt;
};

const uint16_t NoKeystroke = 0;
// Enter, as a key wait that must end takes it.
const uint16_t EnterKeystroke = 0x1C0D;

// A typing key, named by its scan code: letters, digits, punctuation, Esc,
// Backspace, Tab, Enter, Space.
uint16_t TypingKeystroke(uint8_t scan, KeyModifiers modifiers);
// F1 to F12: number 1 to 12.
uint16_t FunctionKeystroke(uint8_t number, KeyModifiers modifiers);
// The grey cursor block, named by the scan code of its keypad twin: Home 47h,
// Up 48h, PgUp 49h, Left 4Bh, Right 4Dh, End 4Fh, Down 50h, PgDn 51h, Ins 52h,
// Del 53h.
uint16_t CursorKeystroke(uint8_t scan, KeyModifiers modifiers);
// The keypad with NumLock on, named by its scan code: 7 47h ... 0 52h, . 53h,
// - 4Ah, + 4Eh, * 37h, and the two an enhanced keyboard added, / (E0h) and
// Enter (1Ch), each giving its own character.
uint16_t KeypadKeystroke(uint8_t scan);

// A key by where it is on the keyboard, as a host's key table names it.
enum class KeyGroup : uint8_t { Typing, Function, Cursor, Keypad };
struct PcKey {
    KeyGroup group;
    uint8_t code; // scan code, or the F-key number
};
// The key's keystroke with these modifiers; Caps Lock shifts the letters only.
uint16_t PcKeystroke(PcKey key, KeyModifiers modifiers, bool capsLock);

// The keystroke whose key types this character, plain or with Shift, or a
// control character as Ctrl with its key; DEL as Backspace.
uint16_t CharacterKeystroke(uint8_t character);

const uint8_t EscScan = 0x01;
const uint8_t BackspaceScan = 0x0E;
const uint8_t TabScan = 0x0F;
const uint8_t EnterScan = 0x1C;
const uint8_t SpaceScan = 0x39;
const uint8_t HomeScan = 0x47;
const uint8_t UpScan = 0x48;
const uint8_t PageUpScan = 0x49;
const uint8_t LeftScan = 0x4B;
const uint8_t RightScan = 0x4D;
const uint8_t EndScan = 0x4F;
const uint8_t DownScan = 0x50;
const uint8_t PageDownScan = 0x51;
const uint8_t InsertScan = 0x52;
const uint8_t DeleteScan = 0x53;
const uint8_t KeypadDivideScan = 0xE0;
