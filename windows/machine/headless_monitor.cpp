#include "windows/machine/headless_monitor.h"

#include <windows.h>

#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/pc_keys.h"
#include "windows/machine/host_events.h"

namespace {
// Standard input is read by a thread of its own, a byte at a time, so that
// a wait for a key also wakes for the break key and an interruption: a
// pipe's ReadFile cannot be waited on beside an event.
HANDLE InputReady;  // a byte (or the end) is in Byte
HANDLE InputTaken;  // the reader may read the next
volatile LONG Byte; // the byte read, or -1 at the end of input
bool InputEnded;

DWORD WINAPI ReadStandardInput(void *) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        unsigned char byte = 0;
        DWORD got = 0;
        const bool read = input != nullptr && input != INVALID_HANDLE_VALUE &&
                          ReadFile(input, &byte, 1, &got, nullptr) && got == 1;
        InterlockedExchange(&Byte, read ? byte : -1);
        SetEvent(InputReady);
        if (!read) {
            return 0;
        }
        WaitForSingleObject(InputTaken, INFINITE);
    }
}

void DoNothing() {}

void WaitForStandardInput() {
    if (InputReady == nullptr) {
        InputReady = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        InputTaken = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        CloseHandle(CreateThread(nullptr, 0, ReadStandardInput, nullptr, 0, nullptr));
    }
    if (InputEnded) {
        KeyboardBufferPut(EnterKeystroke);
        return;
    }
    const HANDLE waits[2] = {InputReady, HostEventWake()};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
        return; // the break key or an interruption: the caller services it
    }
    const LONG byte = Byte;
    if (byte < 0) {
        InputEnded = true; // the end of input, or input that cannot be read
        KeyboardBufferPut(EnterKeystroke);
        return;
    }
    KeyboardBufferPut(static_cast<uint16_t>(byte));
    SetEvent(InputTaken);
}
} // namespace

const Monitor HeadlessMonitor = {DoNothing, DoNothing, WaitForStandardInput, nullptr, DoNothing};
