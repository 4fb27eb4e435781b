// vgaview on the emulated PC with one event that a test cannot bring about
// from outside, as the DOS rig makes it in DOSBox:
//   emulated_pc_case break-at-read N   the break key pressed before the nth read
//   emulated_pc_case break-at-read N interrupt-at-read M
//                                      and the system's interruption before the mth
//   emulated_pc_case no-free-handle    the open finds no free file handle
// Settings from the environment as for vgaview.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cerrno>
#include <string>

#include "desktop/settings.h"
#include "linux/dos/file_service_hooks.h"
#include "linux/machine/headless_monitor.h"
#include "linux/machine/machine.h"
#include "pc/bios/interrupt_vectors.h"
#include "pc/bios/keyboard_bios.h"

namespace {
long BreakAtRead;
long InterruptAtRead;
long Reads;

const DosFault NoFault = {0, -1};

DosFault EventAtRead(DosCall call, uint16_t) {
    if (call != DosCall::Read) {
        return NoFault;
    }
    Reads++;
    if (Reads == BreakAtRead) {
        PressBreakKey();
    }
    if (Reads == InterruptAtRead) {
        RaiseInterruptionInterrupt(); // as a SIGINT would
    }
    return NoFault;
}

DosFault NoFreeHandle(DosCall call, uint16_t) {
    return call == DosCall::Open ? DosFault{EMFILE, -1} : NoFault;
}
} // namespace

int main(int argc, char **argv) {
    if ((argc == 3 || argc == 5) && strcmp(argv[1], "break-at-read") == 0) {
        BreakAtRead = strtol(argv[2], nullptr, 10);
        if (argc == 5 && strcmp(argv[3], "interrupt-at-read") == 0) {
            InterruptAtRead = strtol(argv[4], nullptr, 10);
        }
        DosFileTestHooks.before = EventAtRead;
    } else if (argc == 2 && strcmp(argv[1], "no-free-handle") == 0) {
        DosFileTestHooks.before = NoFreeHandle;
    } else {
        fprintf(stderr,
                "usage: emulated_pc_case break-at-read N [interrupt-at-read M] | no-free-handle\n");
        return 1;
    }
    MachineSettings settings;
    std::string error;
    if (!ReadMachineSettings({}, &settings, &error)) {
        fprintf(stderr, "emulated_pc_case: %s\n", error.c_str());
        return 1;
    }
    StartMachine(settings.captureFolder, &HeadlessMonitor);
    return RunMachine();
}
