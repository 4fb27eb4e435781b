// The emulated PC in a web page: the calls of pc/host_calls.h over the page's
// imports, and the module's entry points, which the page calls:
//   StartRun  powers the PC on, no file open
//   RunPage   runs the program; returns each time it suspends, and for good
//             at its end (the page starts and stops the unwinds)
#include "pc/host_calls.h"

#include "pc/bios/keyboard_bios.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/power_on.h"
#include "viewer/viewer_sequence.h"
#include "web/dos_services.h"
#include "web/page_imports.h"

// Where an unwind keeps the program's frames while it waits: two words
// (next free byte, end) and the frames after them. The page reads its address.
uint32_t AsyncifyData[1024];

extern "C" {
__attribute__((export_name("StartRun"))) void StartRun() {
    PowerOnPc();
    DosCloseAllFiles();
}

__attribute__((export_name("RunPage"))) void RunPage() {
    RunViewer();
}
}

void ServiceMachine() {
    for (int32_t event = PageTakeEvent(); event != NoPageEvent; event = PageTakeEvent()) {
        if (event == BreakKeyEvent) {
            PressBreakKey();
        } else {
            KeyboardBufferPut(static_cast<uint16_t>(event));
        }
    }
}

void MachineKeyWaitStarted() {
    PageKeyWaitStarted();
}

void WaitForHostInput() {
    PageWaitForInput();
}
