/*
 * Runs a ring with two indexes: putting advances the tail, taking advances the head, and equal
 * indexes mean empty.
 */
#include "pc/bios/keyboard_buffer.h"

uint16_t KeyboardBuffer[KeyboardBufferSlots];
uint8_t KeyboardBufferHead;
uint8_t KeyboardBufferTail;

namespace {
uint8_t NextSlot(uint8_t slot) {
    return static_cast<uint8_t>((slot + 1) % KeyboardBufferSlots);
}
} // namespace

bool KeyboardBufferPut(uint16_t keystroke) {
    const uint8_t next = NextSlot(KeyboardBufferTail);
    // Filling the last free slot would make the tail equal the head and look empty, so with head 0
    // and tail 15 the put is refused.
    if (next == KeyboardBufferHead) {
        return false;
    }
    KeyboardBuffer[KeyboardBufferTail] = keystroke;
    KeyboardBufferTail = next;
    return true;
}

bool KeyboardBufferEmpty() {
    return KeyboardBufferHead == KeyboardBufferTail;
}

uint8_t KeyboardBufferCount() {
    // Adding the slot count keeps the difference from going negative: head 14 and tail 2 give (2 +
    // 16 - 14) % 16 = 4.
    return static_cast<uint8_t>((KeyboardBufferTail + KeyboardBufferSlots - KeyboardBufferHead) %
                                KeyboardBufferSlots);
}

uint16_t KeyboardBufferTake() {
    const uint16_t keystroke = KeyboardBuffer[KeyboardBufferHead];
    KeyboardBufferHead = NextSlot(KeyboardBufferHead);
    return keystroke;
}

void KeyboardBufferFlush() {
    KeyboardBufferHead = KeyboardBufferTail;
}

void PowerOnKeyboardBuffer() {
    for (uint16_t &slot : KeyboardBuffer) {
        slot = 0;
    }
    KeyboardBufferHead = 0;
    KeyboardBufferTail = 0;
}
