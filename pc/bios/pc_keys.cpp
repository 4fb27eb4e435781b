/*
 * Turns key presses and plain characters into BIOS keystrokes by looking them up in small tables.
 * PcKeystroke picks the lookup from the key's group, applying Caps Lock first to typing keys,
 * while CharacterKeystroke works backwards from a character to a key that types it. The lookups
 * that heed modifiers rank Alt above Ctrl, and Ctrl above Shift. A key outside the tables yields
 * NoKeystroke, so callers can test for 0.
 */
#include "pc/bios/pc_keys.h"

namespace {
const uint8_t NoCharacter = 0xFF; // the key makes no keystroke with Ctrl
const uint8_t ExtendedCharacter = 0xE0;

struct TypingKey {
    uint8_t scan;
    uint8_t normal;
    uint8_t shifted;
    uint8_t ctrl;
};

// Row order matters to CharacterKeystroke, which takes the first match: 0Ah is the Ctrl character
// of both Enter and J, and Enter's row comes first, so a line feed becomes 1C0Ah.
const TypingKey TypingKeys[] = {
    {0x01, 0x1B, 0x1B, 0x1B},      {0x02, '1', '!', NoCharacter}, {0x03, '2', '@', 0x00},
    {0x04, '3', '#', NoCharacter}, {0x05, '4', '$', NoCharacter}, {0x06, '5', '%', NoCharacter},
    {0x07, '6', '^', 0x1E},        {0x08, '7', '&', NoCharacter}, {0x09, '8', '*', NoCharacter},
    {0x0A, '9', '(', NoCharacter}, {0x0B, '0', ')', NoCharacter}, {0x0C, '-', '_', 0x1F},
    {0x0D, '=', '+', NoCharacter}, {0x0E, 0x08, 0x08, 0x7F},      {0x0F, 0x09, 0x00, NoCharacter},
    {0x10, 'q', 'Q', 0x11},        {0x11, 'w', 'W', 0x17},        {0x12, 'e', 'E', 0x05},
    {0x13, 'r', 'R', 0x12},        {0x14, 't', 'T', 0x14},        {0x15, 'y', 'Y', 0x19},
    {0x16, 'u', 'U', 0x15},        {0x17, 'i', 'I', 0x09},        {0x18, 'o', 'O', 0x0F},
    {0x19, 'p', 'P', 0x10},        {0x1A, '[', '{', 0x1B},        {0x1B, ']', '}', 0x1D},
    {0x1C, 0x0D, 0x0D, 0x0A},      {0x1E, 'a', 'A', 0x01},        {0x1F, 's', 'S', 0x13},
    {0x20, 'd', 'D', 0x04},        {0x21, 'f', 'F', 0x06},        {0x22, 'g', 'G', 0x07},
    {0x23, 'h', 'H', 0x08},        {0x24, 'j', 'J', 0x0A},        {0x25, 'k', 'K', 0x0B},
    {0x26, 'l', 'L', 0x0C},        {0x27, ';', ':', NoCharacter}, {0x28, '\'', '"', NoCharacter},
    {0x29, '`', '~', NoCharacter}, {0x2B, '\\', '|', 0x1C},       {0x2C, 'z', 'Z', 0x1A},
    {0x2D, 'x', 'X', 0x18},        {0x2E, 'c', 'C', 0x03},        {0x2F, 'v', 'V', 0x16},
    {0x30, 'b', 'B', 0x02},        {0x31, 'n', 'N', 0x0E},        {0x32, 'm', 'M', 0x0D},
    {0x33, ',', '<', NoCharacter}, {0x34, '.', '>', NoCharacter}, {0x35, '/', '?', NoCharacter},
    {0x39, ' ', ' ', ' '},
};

// Ctrl with a grey cursor key moves it to a scan code of its own.
struct CursorKey {
    uint8_t scan;
    uint8_t ctrlScan;
};

const CursorKey CursorKeys[] = {
    {HomeScan, 0x77},   {UpScan, 0x8D},     {PageUpScan, 0x84}, {LeftScan, 0x73},
    {RightScan, 0x74},  {EndScan, 0x75},    {DownScan, 0x91},   {PageDownScan, 0x76},
    {InsertScan, 0x92}, {DeleteScan, 0x93},
};

struct KeypadKey {
    uint8_t scan;
    uint8_t character;
};

const KeypadKey KeypadKeys[] = {
    {0x47, '7'},       {0x48, '8'}, {0x49, '9'}, {0x4A, '-'}, {0x4B, '4'},
    {0x4C, '5'},       {0x4D, '6'}, {0x4E, '+'}, {0x4F, '1'}, {0x50, '2'},
    {0x51, '3'},       {0x52, '0'}, {0x53, '.'}, {0x37, '*'}, {KeypadDivideScan, '/'},
    {EnterScan, 0x0D},
};

// The three letter rows, Q to P, A to L and Z to M; the gaps between them hold punctuation, Enter
// and others that Caps Lock must leave alone.
bool IsLetter(uint8_t scan) {
    return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
           (scan >= 0x2C && scan <= 0x32);
}

uint16_t Keystroke(uint8_t scan, uint8_t character) {
    return static_cast<uint16_t>(scan << 8 | character);
}

const TypingKey *FindTypingKey(uint8_t scan) {
    for (const TypingKey &key : TypingKeys) {
        if (key.scan == scan) {
            return &key;
        }
    }
    return nullptr;
}

// Alt gives the scan code alone; the digit row and Tab move to codes of their own.
uint8_t AltScan(uint8_t scan) {
    // The digit row runs from 1 (02h) to = (0Dh), so Alt-1 gives 78h and Alt-= gives 83h.
    if (scan >= 0x02 && scan <= 0x0D) {
        return static_cast<uint8_t>(scan + 0x76);
    }
    return scan == TabScan ? 0xA5 : scan;
}
} // namespace

uint16_t TypingKeystroke(uint8_t scan, KeyModifiers modifiers) {
    const TypingKey *key = FindTypingKey(scan);
    if (key == nullptr) {
        return NoKeystroke;
    }
    if (modifiers.alt) {
        return scan == SpaceScan ? Keystroke(scan, ' ') : Keystroke(AltScan(scan), 0);
    }
    if (modifiers.ctrl) {
        // Ctrl-2 has character 0 yet is a real keystroke, 0300h, so a key with no Ctrl character
        // has to be marked by FFh and not by 0.
        return key->ctrl == NoCharacter ? NoKeystroke : Keystroke(scan, key->ctrl);
    }
    return Keystroke(scan, modifiers.shift ? key->shifted : key->normal);
}

uint16_t FunctionKeystroke(uint8_t number, KeyModifiers modifiers) {
    if (number < 1 || number > 12) {
        return NoKeystroke;
    }
    // F1-F10 and F11-F12 were added apart, so each has its own run of codes.
    const bool late = number > 10;
    // Counts from 0 within the key's own run: Alt-F12 is offset 1 on base 8Bh, so 8C00h, and
    // Ctrl-F10 is offset 9 on 5Eh, so 6700h.
    const uint8_t offset = static_cast<uint8_t>(late ? number - 11 : number - 1);
    uint8_t base = late ? 0x85 : 0x3B;
    if (modifiers.alt) {
        base = late ? 0x8B : 0x68;
    } else if (modifiers.ctrl) {
        base = late ? 0x89 : 0x5E;
    } else if (modifiers.shift) {
        base = late ? 0x87 : 0x54;
    }
    return Keystroke(static_cast<uint8_t>(base + offset), 0);
}

uint16_t CursorKeystroke(uint8_t scan, KeyModifiers modifiers) {
    for (const CursorKey &key : CursorKeys) {
        if (key.scan != scan) {
            continue;
        }
        if (modifiers.alt) {
            // Alt-Home is 47h + 50h = 97h with character 0, so 9700h; Ctrl-Home keeps E0h and
            // gives 77E0h.
            return Keystroke(static_cast<uint8_t>(scan + 0x50), 0);
        }
        return Keystroke(modifiers.ctrl ? key.ctrlScan : scan, ExtendedCharacter);
    }
    return NoKeystroke;
}

uint16_t KeypadKeystroke(uint8_t scan) {
    for (const KeypadKey &key : KeypadKeys) {
        if (key.scan == scan) {
            return Keystroke(scan, key.character);
        }
    }
    return NoKeystroke;
}

uint16_t PcKeystroke(PcKey key, KeyModifiers modifiers, bool capsLock) {
    switch (key.group) {
    case KeyGroup::Typing:
        if (capsLock && IsLetter(key.code)) {
            // Flips Shift and does not just set it, so Shift with Caps Lock on types a lower-case
            // letter. The modifiers are a copy, so the caller's stay as they were.
            modifiers.shift = !modifiers.shift;
        }
        return TypingKeystroke(key.code, modifiers);
    case KeyGroup::Function:
        return FunctionKeystroke(key.code, modifiers);
    case KeyGroup::Cursor:
        return CursorKeystroke(key.code, modifiers);
    case KeyGroup::Keypad:
        return KeypadKeystroke(key.code);
    }
    return NoKeystroke;
}

uint16_t CharacterKeystroke(uint8_t character) {
    if (character == 0x7F) {
        return Keystroke(BackspaceScan, 0x08); // what a terminal's Backspace sends
    }
    for (const TypingKey &key : TypingKeys) {
        // The test for 0 keeps Tab's shifted 0 from matching; character 0 is left to the Ctrl
        // pass, where it becomes Ctrl-2, 0300h.
        if (character != 0 && (key.normal == character || key.shifted == character)) {
            return Keystroke(key.scan, character);
        }
    }
    // Comes second so that 08h, 09h and 0Dh are already taken as Backspace, Tab and Enter, not as
    // Ctrl-H, Ctrl-I and Ctrl-M. 03h does get here and becomes Ctrl-C, 2E03h.
    for (const TypingKey &key : TypingKeys) {
        if (key.ctrl == character) {
            return Keystroke(key.scan, character);
        }
    }
    return NoKeystroke;
}
