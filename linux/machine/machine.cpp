#include "linux/machine/machine.h"
#include "pc/host_calls.h"

#include <stdio.h>
#include <unistd.h>

#include "display/display_machine.h"
#include "linux/dos/file_services.h"
#include "linux/dos/process.h"
#include "linux/machine/screen_capture.h"
#include "linux/posix/signals.h"
#include "linux/posix/write_whole.h"
#include "pc/bios/interrupt_vectors.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/vga_memory.h"
#include "pc/power_on.h"
#include "viewer/viewer_sequence.h"

namespace {
std::string CaptureFolder;
const Monitor *ActiveMonitor;
std::string CaptureFailures; // told once the monitor has given the terminal back

// After a failure the program leaves its partial picture on the screen:
// the monitor keeps it there for the person. A break or an interruption
// means the person is done already.
void HoldFinalScreen(uint8_t status) {
    if (status != 0 && status != BreakOrInterruptionStatus && VideoMode == GraphicsMode320x200 &&
        ActiveMonitor->holdFinalScreen != nullptr) {
        ActiveMonitor->holdFinalScreen(status);
    }
}

void Capture(const char *name, bool (*write)(const std::string &, std::string *)) {
    if (CaptureFolder.empty()) {
        return;
    }
    std::string error;
    if (!write(CaptureFolder + "/" + name, &error)) {
        CaptureFailures += "vgaview: capture: " + error + "\n";
    }
}

// A capture asked for and not written must not look like success: a run
// the program ended with 0 ends with CaptureFailedStatus instead; a failure
// status of the program's own is kept.
uint8_t TellCaptureFailures(uint8_t status) {
    if (CaptureFailures.empty()) {
        return status;
    }
    WriteWholeWithoutPipeSignal(STDERR_FILENO, CaptureFailures.data(), CaptureFailures.size());
    CaptureFailures.clear();
    return status == 0 ? CaptureFailedStatus : status;
}
} // namespace

void PowerOnMachine() {
    PowerOnPc();
    DosCloseAllFiles();
}

void StartMachine(const std::string &captureFolder, const Monitor *monitor) {
    PowerOnMachine();
    CaptureFolder = captureFolder;
    ActiveMonitor = monitor;
    InstallHostSignals();
}

uint8_t RunMachine() {
    const uint8_t status = RunDosProgram(RunViewer);
    if (VideoMode == GraphicsMode320x200) {
        Capture("exit.png", WriteScreenPng);
    } else {
        Capture("text.txt", WriteTextScreenFile);
    }
    HoldFinalScreen(status);
    ActiveMonitor->close();
    return TellCaptureFailures(status);
}

void ServiceMachine() {
    ActiveMonitor->service();
    if (TakeBreakSignal()) {
        PressBreakKey();
    }
    if (TakeInterruptSignal()) {
        RaiseInterruptionInterrupt();
    }
}

void MachineKeyWaitStarted() {
    Capture("wait.png", WriteScreenPng);
    ActiveMonitor->show();
}

void WaitForHostInput() {
    ActiveMonitor->waitForInput();
}
