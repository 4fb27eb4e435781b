#include "windows/machine/machine.h"
#include "pc/host_calls.h"

#include "desktop/capture_layout.h"
#include "desktop/dos_process.h"
#include "desktop/exit_statuses.h"
#include "display/display_machine.h"
#include "pc/bios/interrupt_vectors.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/video_bios.h"
#include "pc/power_on.h"
#include "viewer/viewer_sequence.h"
#include "windows/machine/host_events.h"

namespace {
const Monitor *Shown;
} // namespace

uint8_t RunProgramWith(const Monitor *monitor, const std::string &captureFolder,
                       std::string *captureFailures) {
    Shown = monitor;
    InstallHostEvents();
    PowerOnPc();
    DosCloseAllFiles(); // as DOS has none open when it loads the program
    SetCaptureFolder(captureFolder);
    const uint8_t status = RunDosProgram(RunViewer);
    const bool graphics = VideoMode == GraphicsMode320x200;
    CaptureRunEnd(graphics);
    // A failure's partial picture stays for the person; after the break key
    // or an interruption they are done with it already.
    const bool failed = status != 0 && status != BreakOrInterruptionStatus;
    if (failed && graphics && Shown->holdFinalScreen != nullptr) {
        Shown->holdFinalScreen(status);
    }
    return StatusWithCaptures(status, captureFailures);
}

void ServiceMachine() {
    Shown->service();
    // The break key first: an interruption after it still leaves its ^C.
    const bool breakKey = TakeBreakKey();
    const bool interruption = TakeInterruption();
    if (breakKey) {
        PressBreakKey();
    }
    if (interruption) {
        RaiseInterruptionInterrupt();
    }
}

void MachineKeyWaitStarted() {
    CaptureKeyWait();
    Shown->show();
}

void WaitForHostInput() {
    Shown->waitForInput();
}
