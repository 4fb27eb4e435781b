// The front door's calls (desktop/desktop_host.h) on Linux.
#include "desktop/desktop_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include "desktop/dos_names.h"
#include "linux/dos/drive.h"
#include "linux/machine/machine.h"
#include "linux/monitor_choice.h"
#include "linux/picture/converted_picture.h"
#include "linux/picture/saved_tga.h"
#include "linux/picture/standard_input_picture.h"
#include "linux/picture/tga_header_warning.h"
#include "linux/posix/signals.h"

namespace {
const Monitor *ChosenMonitor;
} // namespace

void PrepareHostProcess() {
    KeepStandardDescriptors();
}

bool SavePictureAsTga(const char *picture, const char *target, std::string *reason) {
    return SaveConvertedPicture(picture, target, reason);
}

bool MountProgramPicture(const char *picture, bool asIs, std::string *warning,
                         std::string *reason) {
    // All of the input before the run: the key wait may read it too.
    struct stat status;
    if (picture != nullptr && std::string(picture) == "-") {
        const std::string standardInput = ReadStandardInputPicture(reason);
        if (standardInput.empty()) {
            return false;
        }
        MountDosDrive("", standardInput, "standard input");
    } else if (picture == nullptr) {
        MountDosDrive("", "");
    } else if (stat(picture, &status) == 0 && S_ISDIR(status.st_mode)) {
        // A folder is the program's current folder; anything else, even a
        // name that does not exist, is its train.tga, so a missing picture
        // is a missing file.
        MountDosDrive(picture, "");
    } else {
        MountDosDrive("", picture);
    }
    const std::string shown = HostPathOfDosName(ProgramPictureName);
    int converted = -1;
    if (!asIs && !ConvertPictureForProgram(shown, &converted, reason)) {
        return false;
    }
    ServeMountedPictureFrom(converted);
    *warning = converted >= 0 ? "" : TgaHeaderWarning(shown, shown);
    return true;
}

bool ChooseRunMonitor(const MachineSettings &settings, std::string *reason) {
    ChosenMonitor = ChooseMonitor(settings, reason);
    return ChosenMonitor != nullptr;
}

uint8_t RunProgramOnMachine(const MachineSettings &settings) {
    StartMachine(settings.captureFolder, ChosenMonitor);
    return RunMachine();
}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}
