/*
 * Ties a run of the program to the monitor chosen for it and passes the PC's calls to its host on
 * to that monitor. StartMachine must come first, because the service, wait and close calls go
 * through ActiveMonitor without a check.
 */
#include "linux/machine/machine.h"
#include "pc/host_calls.h"

#include <stdio.h>
#include <unistd.h>

#include "desktop/capture_layout.h"
#include "desktop/dos_process.h"
#include "display/display_machine.h"
#include "linux/dos/file_services.h"
#include "linux/posix/signals.h"
#include "linux/posix/write_whole.h"
#include "pc/bios/interrupt_vectors.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/vga_memory.h"
#include "pc/power_on.h"
#include "viewer/viewer_sequence.h"

namespace {
const Monitor *ActiveMonitor;
bool ClosedByPerson;

// After a failure the program leaves its partial picture on the screen:
// the monitor keeps it there for the person. A break or an interruption
// means the person is done already.
void HoldFinalScreen(uint8_t status) {
    // Status 2 in graphics mode is held; 0, 255 or any other video mode is not.
    if (status != 0 && status != BreakOrInterruptionStatus && VideoMode == GraphicsMode320x200 &&
        ActiveMonitor->holdFinalScreen != nullptr) {
        // The longest text, with status 255, takes 21 characters and the ending zero, so it fits.
        char why[32];
        snprintf(why, sizeof why, "ended with status %u", status);
        ActiveMonitor->holdFinalScreen(why);
    }
}
} // namespace

void PowerOnMachine() {
    PowerOnPc();
    DosCloseAllFiles();
}

void StartMachine(const std::string &captureFolder, const Monitor *monitor) {
    PowerOnMachine();
    SetCaptureFolder(captureFolder);
    ActiveMonitor = monitor;
    InstallHostSignals();
}

uint8_t RunMachineKeepingMonitor(std::string *captureFailures) {
    const uint8_t status = RunDosProgram(RunViewer);
    CaptureRunEnd(VideoMode == GraphicsMode320x200);
    // Gets the program's own status, before the captures are counted in, so a failed capture after
    // a run that ended with 0 does not hold the screen.
    HoldFinalScreen(status);
    return StatusWithCaptures(status, captureFailures);
}

void CloseMachineMonitor() {
    ActiveMonitor->close();
}

// Only takes note and ends nothing itself; the flag then stays set through later runs.
void MonitorClosedByPerson() {
    ClosedByPerson = true;
}

bool MachineMonitorClosedByPerson() {
    return ClosedByPerson;
}

uint8_t RunMachine() {
    std::string failures;
    const uint8_t status = RunMachineKeepingMonitor(&failures);
    CloseMachineMonitor();
    // Told once the monitor has given the terminal back.
    WriteWholeWithoutPipeSignal(STDERR_FILENO, failures.data(), failures.size());
    return status;
}

void ServiceMachine() {
    ActiveMonitor->service();
    // When both signals have come, the break key is pressed before the interruption is raised.
    if (TakeBreakSignal()) {
        PressBreakKey();
    }
    if (TakeInterruptSignal()) {
        RaiseInterruptionInterrupt();
    }
}

void MachineKeyWaitStarted() {
    CaptureKeyWait();
    ActiveMonitor->show();
}

void WaitForHostInput() {
    ActiveMonitor->waitForInput();
}
