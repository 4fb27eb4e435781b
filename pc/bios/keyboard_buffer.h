// The BIOS keyboard buffer at 0040:001Eh: a ring of 16 words, each a
// keystroke (scan code in the high byte, character in the low), with one slot
// always left empty, so it holds 15 keystrokes. A keystroke that finds it
// full is dropped (the BIOS beeps).
#pragma once

#include <stdint.h>

const uint8_t KeyboardBufferSlots = 16;

extern uint16_t KeyboardBuffer[KeyboardBufferSlots];
extern uint8_t KeyboardBufferHead; // the oldest keystroke
extern uint8_t KeyboardBufferTail; // where the next one goes

// False when the buffer is full and the keystroke was dropped.
bool KeyboardBufferPut(uint16_t keystroke);
bool KeyboardBufferEmpty();
uint8_t KeyboardBufferCount();
// The oldest keystroke, removed; the buffer must not be empty.
uint16_t KeyboardBufferTake();
void KeyboardBufferFlush();

// Empty, both pointers at the first slot.
void PowerOnKeyboardBuffer();
