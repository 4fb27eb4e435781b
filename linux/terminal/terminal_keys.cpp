/*
 * Reads the bytes in one pass from the front, turning each plain byte, escape sequence or ESC with
 * its key into at most one keystroke, and erases what it used at the end. An unfinished sequence
 * stops the pass and stays in the string, so new bytes must be appended to that same string before
 * the next call. Input that stands for no key is used up without a keystroke.
 */
#include "linux/terminal/terminal_keys.h"

#include <stdlib.h>

#include "pc/bios/pc_keys.h"

namespace {
const char Escape = 0x1B;

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
KeyModifiers ModifiersFromParameter(int parameter) {
    // A parameter left out is 0 and means no modifiers, as 1 does; 6 gives bits 5, Shift and Ctrl.
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

uint16_t LetterKey(char final, KeyModifiers modifiers) {
    switch (final) {
    case 'A':
        return CursorKeystroke(UpScan, modifiers);
    case 'B':
        return CursorKeystroke(DownScan, modifiers);
    case 'C':
        return CursorKeystroke(RightScan, modifiers);
    case 'D':
        return CursorKeystroke(LeftScan, modifiers);
    case 'H':
        return CursorKeystroke(HomeScan, modifiers);
    case 'F':
        return CursorKeystroke(EndScan, modifiers);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        return FunctionKeystroke(static_cast<uint8_t>(final - 'P' + 1), modifiers);
    default:
        return NoKeystroke;
    }
}

// ESC [ number ~
uint16_t TildeKey(int number, KeyModifiers modifiers) {
    switch (number) {
    case 1:
    case 7:
        return CursorKeystroke(HomeScan, modifiers);
    case 2:
        return CursorKeystroke(InsertScan, modifiers);
    case 3:
        return CursorKeystroke(DeleteScan, modifiers);
    case 4:
    case 8:
        return CursorKeystroke(EndScan, modifiers);
    case 5:
        return CursorKeystroke(PageUpScan, modifiers);
    case 6:
        return CursorKeystroke(PageDownScan, modifiers);
    default:
        break;
    }
    // F1-F12 are 11-15, 17-21, 23, 24: the gaps are history.
    static const int FunctionNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    // The place in the table gives the key: 17 is at index 5, so F6.
    for (uint8_t key = 0; key < 12; key++) {
        if (FunctionNumbers[key] == number) {
            return FunctionKeystroke(static_cast<uint8_t>(key + 1), modifiers);
        }
    }
    return NoKeystroke;
}

// Decodes the control sequence after ESC [ (or ESC O) up to its final byte;
// returns its length, or 0 when it is not complete yet.
size_t DecodeSequence(const std::string &bytes, size_t start, uint16_t *keystroke) {
    // After ESC [, the bytes 1;5A give parameters 1 and 5, so Up with Ctrl, and length 4: the two
    // bytes before `start` are not counted. Digits of a third parameter or later are passed over.
    int parameters[2] = {0, 0};
    int count = 0;
    for (size_t at = start; at < bytes.size(); at++) {
        const char byte = bytes[at];
        if (byte >= '0' && byte <= '9') {
            if (count < 2) {
                parameters[count] = parameters[count] * 10 + (byte - '0');
            }
        } else if (byte == ';') {
            count++;
        } else if (byte >= 0x40 && byte <= 0x7E) {
            const KeyModifiers modifiers = ModifiersFromParameter(parameters[1]);
            *keystroke =
                byte == '~' ? TildeKey(parameters[0], modifiers) : LetterKey(byte, modifiers);
            return at + 1 - start;
        } else if (byte < 0x20 || byte > 0x3F) {
            *keystroke = NoKeystroke; // not a key's sequence: dropped up to here
            // The byte that broke the sequence is dropped with it. Bytes from 0x20 to 0x3F other
            // than digits and the semicolon match no branch and are skipped.
            return at + 1 - start;
        }
    }
    return 0;
}

uint16_t AltKeystroke(uint8_t character) {
    const uint16_t plain = CharacterKeystroke(character);
    if (plain == NoKeystroke) {
        return NoKeystroke;
    }
    // The high byte of the plain keystroke is kept to say which key it was, and the keystroke is
    // built again with Alt.
    return TypingKeystroke(static_cast<uint8_t>(plain >> 8), {false, false, true});
}
} // namespace

void DecodeTerminalKeys(std::string *pending, bool final, std::vector<uint16_t> *keystrokes) {
    const std::string &bytes = *pending;
    size_t at = 0;
    while (at < bytes.size()) {
        const uint8_t byte = static_cast<uint8_t>(bytes[at]);
        if (byte != Escape) {
            const uint16_t keystroke = CharacterKeystroke(byte);
            if (keystroke != NoKeystroke) {
                keystrokes->push_back(keystroke);
            }
            at++;
            continue;
        }
        if (at + 1 >= bytes.size()) {
            // The rest of a sequence may still be on its way, so an ESC at the very end waits.
            if (!final) {
                break;
            }
            keystrokes->push_back(CharacterKeystroke(byte));
            at++;
            continue;
        }
        const char next = bytes[at + 1];
        if (next == '[' || next == 'O') {
            uint16_t keystroke = NoKeystroke;
            const size_t length = DecodeSequence(bytes, at + 2, &keystroke);
            if (length == 0) {
                if (!final) {
                    break;
                }
                // ESC [ 1 with nothing after it gives Esc here, then [ and 1 as plain characters
                // on the next rounds.
                keystrokes->push_back(CharacterKeystroke(byte)); // Esc, then the rest as typed
                at++;
                continue;
            }
            if (keystroke != NoKeystroke) {
                keystrokes->push_back(keystroke);
            }
            at += 2 + length;
            continue;
        }
        const uint16_t keystroke =
            next == Escape ? CharacterKeystroke(byte) : AltKeystroke(static_cast<uint8_t>(next));
        if (keystroke != NoKeystroke) {
            keystrokes->push_back(keystroke);
        }
        // Of two ESCs just the first is used, as the second may open a sequence: ESC ESC [ A gives
        // Esc, then Up.
        at += next == Escape ? 1 : 2;
    }
    // `bytes` refers to `pending` itself, so erasing waits until the loop is done with its
    // indexes.
    pending->erase(0, at);
}
