/*
 * Carries the one emulated machine, its settings and its monitor through a run. StartMachine
 * resets the parts and stores both before RunMachine, which runs the viewer, captures the final
 * screen and closes the monitor. While the viewer runs, the service and key-wait functions pass
 * control to that same monitor. They call through ActiveMonitor without a check, so StartMachine
 * has to come first.
 */
#include "pc/machine.h"

#include <stdio.h>
#include <string.h>

#include "display/display_machine.h"
#include "pc/dos_file_services.h"
#include "pc/dos_process.h"
#include "pc/host_signals.h"
#include "pc/interrupt_vectors.h"
#include "pc/io_ports.h"
#include "pc/keyboard_bios.h"
#include "pc/keyboard_buffer.h"
#include "pc/screen_capture.h"
#include "pc/vga_dac.h"
#include "pc/vga_memory.h"
#include "pc/video_bios.h"
#include "viewer/viewer_sequence.h"

namespace {
MachineSettings Settings;
// Kept as a pointer, so the monitor given to StartMachine has to outlive the run.
const Monitor *ActiveMonitor;

void Capture(const char *name, bool (*write)(const std::string &, std::string *)) {
    if (Settings.captureFolder.empty()) {
        return;
    }
    std::string error;
    // A failed write is only reported on stderr; the run and its exit status go on unchanged.
    if (!write(Settings.captureFolder + "/" + name, &error)) {
        fprintf(stderr, "vgaview: capture: %s\n", error.c_str());
    }
}
} // namespace

void PowerOnMachine() {
    memset(DisplayMemory, 0, sizeof DisplayMemory);
    memset(DacPalette, 0, sizeof DacPalette);
    DacWriteIndexRegister(0);
    BiosSetVideoMode(TextMode80x25);
    KeyboardBufferFlush();
    BreakVectorHooked = false;
    InterruptionVectorHooked = false;
    DosCloseAllFiles();
    IoPortWritesElsewhere = 0;
}

void StartMachine(const MachineSettings &settings, const Monitor *monitor) {
    PowerOnMachine();
    Settings = settings;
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
    ActiveMonitor->close();
    return status;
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
    ActiveMonitor->wait_for_input();
}
