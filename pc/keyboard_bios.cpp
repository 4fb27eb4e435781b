/*
 * Works the shared keyboard buffer for the break key and for the program's key calls.
 */
#include "pc/keyboard_bios.h"

#include "pc/interrupt_vectors.h"
#include "pc/keyboard_buffer.h"
#include "pc/machine.h"
#include "viewer/viewer_machine.h"

void PressBreakKey() {
    KeyboardBufferFlush();
    RaiseBreakInterrupt();
    // Leaves the buffer non-empty, which ends a wait in BiosWaitForKeystroke.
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
