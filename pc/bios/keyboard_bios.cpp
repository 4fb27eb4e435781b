/*
 * The break key flushes the buffer before raising its interrupt and puts the empty keystroke
 * afterwards, so a wait in progress ends even though that keystroke is 0.
 */
#include "pc/bios/keyboard_bios.h"

#include "pc/bios/interrupt_vectors.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/host_calls.h"
#include "viewer/viewer_machine.h"

void PressBreakKey() {
    KeyboardBufferFlush();
    RaiseBreakInterrupt();
    KeyboardBufferPut(EmptyKeystroke);
}

void BiosWaitForKeystroke() {
    ServiceMachine();
    MachineKeyWaitStarted();
    while (KeyboardBufferEmpty()) {
        WaitForHostInput();
        ServiceMachine();
    }
    KeyboardBufferTake();
}

void BiosFlushKeyboard() {
    KeyboardBufferFlush();
}
