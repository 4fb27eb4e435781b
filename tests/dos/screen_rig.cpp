// SCREENRG.COM, the DOS test rig: runs C:\VGAVIEW.COM through EXEC and keeps
// what a person would see, in the current folder:
//   WAIT.BIN  at the viewer's first key wait: display memory, then the DAC
//   END.BIN   after it ends: exit status, termination type, video mode, 1 if
//             the INT 1Bh vector is back as before, the EXEC error, then the
//             three facts of the break key pressed after the end
//             (rig_break_after_run.h); then the display memory and the DAC in
//             mode 13h, else the text screen
//   STDOUT.BIN  what the viewer wrote to standard output (rig_hooks.h),
//             which is not redirected: DOS draws it on the console, as for
//             a command typed at the prompt
//   FONT.BIN  the BIOS's 8 x 8 font (rig_files.h), which the console's
//             text is drawn in in graphics modes
//   TIME.BIN  with option T: timer periods (1/1,193,182 s) from the viewer's
//             open to its first key wait, 32 bits, low byte first
// Options in the command tail:
//   B<n>  the break key during the nth read
//   C<n>  the system's interruption (INT 23h) during the nth read
//   F     the viewer's open finds no free file handle
//   T     time the draw (rig_fine_clock.h)
//   P<name>  run C:\<name>.COM instead, the name up to 8 characters
// Services:
//   INT 21h AH=4Ah  shrink the rig's memory block (ES = PSP), for the viewer
//   INT 21h AH=4Bh  EXEC, AL = 0: load and run DS:DX with the block at ES:BX
//   INT 21h AH=4Dh  exit status (AL) and termination type (AH) of the child
//   INT 16h AH=05h  put a keystroke in the BIOS buffer
//   INT 10h AH=0Fh  current video mode
#include "display/display_machine.h"
#include "dos/current_video_mode.h"
#include "dos/dos_call.h"
#include "dos/interrupt_vectors.h"
#include "rig_break_after_run.h"
#include "rig_far_memory.h"
#include "rig_files.h"
#include "rig_fine_clock.h"
#include "rig_hooks.h"

extern "C" {
extern uint8_t StackTop[];
struct ExecParameterBlock {
    uint16_t environment; // 0: a copy of the rig's
    uint16_t tailOffset, tailSegment;
    uint16_t fcb1Offset, fcb1Segment;
    uint16_t fcb2Offset, fcb2Segment;
} ExecParameters;
char ExecPath[] = "C:\\VGAVIEW.COM\0\0"; // not const: asm names it; option P changes it
const uint8_t ExecTail[] = {0, 0x0D};
uint32_t ExecSavedStack[2];
uint16_t ExecError;
void ExecProgram();
}

// EXEC keeps no register but CS:IP on older DOS: every one is put back here.
asm(".text\n"
    "ExecProgram:\n"
    "    pushal\n"
    "    pushw %ds\n"
    "    pushw %es\n"
    "    movl %esp, ExecSavedStack\n"
    "    movw %ss, ExecSavedStack+4\n"
    "    movw $0x4B00, %ax\n"
    "    movw $ExecPath, %dx\n"
    "    movw $ExecParameters, %bx\n"
    "    int $0x21\n"
    "    lssl %cs:ExecSavedStack, %esp\n"
    "    jc 1f\n"
    "    xorw %ax, %ax\n"
    "1:  movw %ax, %cs:ExecError\n"
    "    popw %es\n"
    "    popw %ds\n"
    "    popal\n"
    "    retl\n");

namespace {
const uint16_t SpaceKeystroke = 0x3920;
const uint16_t TextSegment = 0xB800;
const uint16_t TextScreenBytes = 80 * 25 * 2;
const uint16_t MaxNameLength = 8;

uint16_t ProgramSegment() {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

void ShrinkMemory() {
    uint16_t ax = 0x4A00;
    const uint16_t paragraphs =
        static_cast<uint16_t>((reinterpret_cast<uintptr_t>(StackTop) + 15) / 16);
    CallDos(&ax, paragraphs, 0, 0); // ES is the PSP in a .COM
}

void ReadOptions() {
    const uint8_t length = PeekByte(ProgramSegment(), 0x80);
    for (uint16_t at = 0x81; at < 0x81 + length; at++) {
        const uint8_t option = PeekByte(ProgramSegment(), at) | 0x20;
        if (option == 'f') {
            TakeEveryHandle = true;
        } else if (option == 't') {
            TimeTheDraw = true;
        } else if (option == 'p') {
            uint16_t end = 3; // after "C:\"
            while (at + 1u < 0x81u + length && end < 3 + MaxNameLength) {
                const uint8_t c = PeekByte(ProgramSegment(), static_cast<uint16_t>(at + 1));
                if (c == ' ') {
                    break;
                }
                ExecPath[end++] = static_cast<char>(c);
                at++;
            }
            for (const char c : ".COM") {
                ExecPath[end++] = c;
            }
        } else if (option == 'b' || option == 'c') {
            uint16_t read = 0;
            uint8_t digit;
            while (at + 1u < 0x81u + length &&
                   (digit = static_cast<uint8_t>(
                        PeekByte(ProgramSegment(), static_cast<uint16_t>(at + 1)) - '0')) < 10) {
                read = static_cast<uint16_t>(read * 10 + digit);
                at++;
            }
            (option == 'b' ? BreakAtRead : InterruptAtRead) = read;
        }
    }
}

void PutKeystroke(uint16_t keystroke) {
    uint16_t ax = 0x0500;
    asm volatile("int $0x16" : "+a"(ax) : "c"(keystroke) : "memory", "cc");
}

void RunViewer() {
    const uint16_t segment = ProgramSegment();
    ExecParameters = {0, NearAddress(ExecTail), segment, 0x5C, segment, 0x6C, segment};
    if (TimeTheDraw) {
        StartFineClock();
    }
    HookViewerCalls();
    ExecProgram();
    UnhookViewerCalls();
    if (TimeTheDraw) {
        StopFineClock();
    }
}

void SaveDrawTime() {
    const uint16_t file = CreateCaptureFile("TIME.BIN");
    if (file == 0) {
        return;
    }
    const uint32_t periods = FirstWaitAt - OpenedAt;
    WriteNearBytes(file, &periods, sizeof periods);
    CloseCaptureFile(file);
}

void SaveEnd(uint32_t breakVectorBefore) {
    uint16_t ax = 0x4D00;
    CallDos(&ax, 0, 0, 0);
    const uint8_t mode = CurrentVideoMode();
    // Before the vector is compared or touched: as the next program finds it.
    const BreakAfterRun breakAfter = PressBreakKeyAfterRun();
    const uint8_t facts[8] = {static_cast<uint8_t>(ax),
                              static_cast<uint8_t>(ax >> 8),
                              mode,
                              GetInterruptVector(0x1B) == breakVectorBefore,
                              static_cast<uint8_t>(ExecError),
                              breakAfter.freedMemoryFilled,
                              breakAfter.leftVectorSafe,
                              breakAfter.ownHandlerRan};
    SetInterruptVector(0x1B, breakVectorBefore); // the next case then starts clean
    const uint16_t file = CreateCaptureFile("END.BIN");
    if (file == 0) {
        return;
    }
    WriteNearBytes(file, facts, sizeof facts);
    if (mode == GraphicsMode320x200) {
        WriteGraphicsScreen(file);
    } else {
        WriteFarBytes(file, TextSegment, 0, TextScreenBytes);
    }
    CloseCaptureFile(file);
}

void SaveStandardOutputAndFont() {
    uint16_t file = CreateCaptureFile("STDOUT.BIN");
    if (file != 0) {
        WriteNearBytes(file, StandardOutput, StandardOutputLength);
        CloseCaptureFile(file);
    }
    file = CreateCaptureFile("FONT.BIN");
    if (file != 0) {
        WriteBiosFont(file);
        CloseCaptureFile(file);
    }
}
} // namespace

extern "C" [[noreturn]] void StartProgram() {
    ShrinkMemory();
    ReadOptions();
    const uint32_t breakVectorBefore = GetInterruptVector(0x1B);
    PutKeystroke(SpaceKeystroke);
    RunViewer();
    SaveEnd(breakVectorBefore);
    SaveStandardOutputAndFont();
    if (TimeTheDraw) {
        SaveDrawTime();
    }
    uint16_t ax = 0x4C00;
    CallDos(&ax, 0, 0, 0);
    __builtin_unreachable();
}
