// vgaview on Linux: the program, run on the emulated PC.
#include <stdio.h>

#include <string>

#include "linux/display_choice.h"
#include "linux/host_signals.h"
#include "linux/machine.h"

int main() {
    KeepStandardDescriptors();
    MachineSettings settings;
    std::string error;
    if (!ReadMachineSettings(&settings, &error)) {
        fprintf(stderr, "vgaview: %s\n", error.c_str());
        return 1;
    }
    const Monitor *monitor = ChooseMonitor(settings, &error);
    if (monitor == nullptr) {
        fprintf(stderr, "vgaview: %s\n", error.c_str());
        return 1;
    }
    StartMachine(settings, monitor);
    return RunMachine();
}
