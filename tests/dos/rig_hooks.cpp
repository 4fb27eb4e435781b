// The rig's hooks, each passing the call on to the vector it replaced:
//   INT 16h AH=00h/10h  the viewer's key wait: the first one saves the screen
//                       to WAIT.BIN before the wait; one right after AH=01h/11h
//                       found a key takes that key, emptying the buffer, and
//                       is no wait
//   INT 21h AH=3Dh      the viewer's open: when asked, every free handle of
//                       the viewer is taken first (its later end frees them)
//   INT 21h AH=3Fh      the viewer's reads: the chosen one first gets the break
//                       key (rig_break_key.cpp), or the system's interruption:
//                       INT 23h, which ends the viewer
//   INT 21h AH=40h      the viewer's writes to handle 1 (BX), CX bytes at
//                       DS:DX: kept, then DOS draws them on the console as ever
// With option T, the open and the first key wait first take the fine clock's
// time, so the rig's own work is not in the draw's time.
// The hooks run on the viewer's stack with its DS: the entries switch to the
// rig's segment and a stack of its own before any compiled code.
#include "rig_hooks.h"

#include "dos/dos_call.h"

#include "dos/interrupt_vectors.h"
#include "rig_break_key.h"
#include "rig_far_memory.h"
#include "rig_files.h"
#include "rig_fine_clock.h"

uint16_t BreakAtRead;
uint16_t InterruptAtRead;
bool TakeEveryHandle;
bool TimeTheDraw;
uint32_t OpenedAt;
uint32_t FirstWaitAt;
uint8_t StandardOutput[StandardOutputSize];
uint16_t StandardOutputLength;

extern "C" {
uint32_t OriginalKeyboardVector;
uint32_t OriginalDosVector;
uint32_t HookInterruptedStack[2]; // ESP, then SS: as LSS reads it
uint8_t HookStack[1024];
uint8_t HookBusy; // the rig's own calls from a hook pass straight on
void KeyboardHookEntry();
void DosHookEntry();
uint8_t KeyboardFunction; // AH of the call
void OnKeyboardCall();
void OnFileRead();
void OnFileOpen();
void OnStandardOutputWrite();
}

// RIG_HOOK entry, function, original: calls
// function in the rig's context, every register and the flags kept; then
// jumps to the original vector.
asm(".macro RIG_HOOK entry, function, original\n"
    "\\entry:\n"
    "    pushfw\n"
    "    pushal\n"
    "    pushw %ds\n"
    "    pushw %es\n"
    "    movw %cs, %ax\n"
    "    movw %ax, %ds\n"
    "    movw %ax, %es\n"
    "    movb $1, HookBusy\n"
    "    movl %esp, HookInterruptedStack\n"
    "    movw %ss, HookInterruptedStack+4\n"
    "    movw %ax, %ss\n"
    "    movl $HookStack+1024, %esp\n"
    "    cld\n"
    "    calll \\function\n"
    "    movb $0, HookBusy\n"
    "    lssl HookInterruptedStack, %esp\n"
    "    popw %es\n"
    "    popw %ds\n"
    "    popal\n"
    "    popfw\n"
    "    ljmpw *%cs:\\original\n"
    ".endm\n"
    ".text\n"
    "KeyboardHookEntry:\n"
    "    cmpb $0, %cs:HookBusy\n"
    "    jne 1f\n"
    "    movb %ah, %cs:KeyboardFunction\n"
    "    jmp KeyboardCall\n"
    "1:  ljmpw *%cs:OriginalKeyboardVector\n"
    "RIG_HOOK KeyboardCall, OnKeyboardCall, OriginalKeyboardVector\n"
    "DosHookEntry:\n"
    "    cmpb $0, %cs:HookBusy\n"
    "    jne 1f\n"
    "    cmpb $0x3F, %ah\n"
    "    je FileReadCall\n"
    "    cmpb $0x3D, %ah\n"
    "    je FileOpenCall\n"
    "    cmpb $0x40, %ah\n"
    "    jne 1f\n"
    "    cmpw $1, %bx\n"
    "    je StandardOutputCall\n"
    "1:  ljmpw *%cs:OriginalDosVector\n"
    "RIG_HOOK FileReadCall, OnFileRead, OriginalDosVector\n"
    "RIG_HOOK FileOpenCall, OnFileOpen, OriginalDosVector\n"
    "RIG_HOOK StandardOutputCall, OnStandardOutputWrite, OriginalDosVector\n");

namespace {
// Where RIG_HOOK left the caller's registers on its stack, from SS:ESP:
// ES, DS, then PUSHAL's EDI, ESI, EBP, ESP, EBX, EDX, ECX, EAX.
const uint16_t SavedDs = 2;
const uint16_t SavedDx = 24;
const uint16_t SavedCx = 28;

bool Hooked;
bool WaitSaved;
uint8_t LastKeyboardFunction = 0xFF;
uint16_t ReadCount;
} // namespace

void OnKeyboardCall() {
    const uint8_t function = KeyboardFunction & 0xEF; // 10h and 11h: the same for 101 keys
    const bool afterCheck = LastKeyboardFunction == 0x01;
    LastKeyboardFunction = function;
    if (!Hooked || WaitSaved || function != 0x00 || afterCheck) {
        return;
    }
    WaitSaved = true;
    if (TimeTheDraw) {
        FirstWaitAt = FineTime();
    }
    const uint16_t file = CreateCaptureFile("WAIT.BIN");
    if (file != 0) {
        WriteGraphicsScreen(file);
        CloseCaptureFile(file);
    }
}

void OnFileRead() {
    if (!Hooked) {
        return;
    }
    ReadCount++;
    if (ReadCount == BreakAtRead) {
        PressBreakKey();
    }
    if (ReadCount == InterruptAtRead) {
        asm volatile("int $0x23" ::: "memory"); // the viewer's handler ends it: EXEC returns
    }
}

void OnFileOpen() {
    if (Hooked && TimeTheDraw) {
        OpenedAt = FineTime();
    }
    if (!Hooked || !TakeEveryHandle) {
        return;
    }
    static const char anyFile[] = "C:\\VGAVIEW.COM";
    uint16_t ax = 0x3D00;
    while (!CallDos(&ax, 0, 0, NearAddress(anyFile))) {
        ax = 0x3D00;
    }
}

uint16_t CallerWord(uint16_t at) {
    const uint16_t segment = static_cast<uint16_t>(HookInterruptedStack[1]);
    const uint16_t offset = static_cast<uint16_t>(HookInterruptedStack[0] + at);
    return static_cast<uint16_t>(PeekByte(segment, offset) |
                                 PeekByte(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

void OnStandardOutputWrite() {
    if (!Hooked) {
        return;
    }
    const uint16_t segment = CallerWord(SavedDs);
    const uint16_t offset = CallerWord(SavedDx);
    const uint16_t count = CallerWord(SavedCx);
    for (uint16_t i = 0; i < count && StandardOutputLength < StandardOutputSize; i++) {
        StandardOutput[StandardOutputLength++] =
            PeekByte(segment, static_cast<uint16_t>(offset + i));
    }
}

void HookViewerCalls() {
    OriginalKeyboardVector = GetInterruptVector(0x16);
    OriginalDosVector = GetInterruptVector(0x21);
    SetInterruptVector(0x16, ProgramVector(KeyboardHookEntry));
    SetInterruptVector(0x21, ProgramVector(DosHookEntry));
    Hooked = true;
}

void UnhookViewerCalls() {
    Hooked = false;
    SetInterruptVector(0x21, OriginalDosVector);
    SetInterruptVector(0x16, OriginalKeyboardVector);
}
