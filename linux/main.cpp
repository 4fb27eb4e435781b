// vgaview on Linux: the command line, then the program run on the emulated PC.
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "linux/command_line.h"
#include "linux/dos/drive.h"
#include "linux/failure_explanation.h"
#include "linux/machine/machine.h"
#include "linux/monitor_choice.h"
#include "linux/picture/converted_picture.h"
#include "linux/picture/saved_tga.h"
#include "linux/picture/standard_input_picture.h"
#include "linux/picture/tga_header_warning.h"
#include "linux/posix/signals.h"

namespace {
// A folder is the program's current folder; anything else, even a name that
// does not exist, is its train.tga, so a missing picture is a missing file.
void MountPicture(const char *picture, const std::string &standardInput) {
    struct stat status;
    // Tested first: when the picture came from standard input, the name is "-", which is not to be
    // looked up as a file.
    if (!standardInput.empty()) {
        MountDosDrive("", standardInput, "standard input");
    } else if (picture == nullptr) {
        MountDosDrive("", "");
    } else if (stat(picture, &status) == 0 && S_ISDIR(status.st_mode)) {
        MountDosDrive(picture, "");
    } else {
        MountDosDrive("", picture);
    }
}

} // namespace

int main(int argc, char **argv) {
    KeepStandardDescriptors();
    const CommandLine line = ReadCommandLine(argc, argv);
    // Help, version and a refused command line end here, before a drive is mounted or a monitor
    // opened.
    switch (line.action) {
    case CommandAction::Help:
        fputs(UsageText().c_str(), stdout);
        return 0;
    case CommandAction::Version:
        fputs(VersionText().c_str(), stdout);
        return 0;
    case CommandAction::Refuse:
        fprintf(stderr, "vgaview: %s\nTry 'vgaview --help' for more information.\n",
                line.refusal.c_str());
        return 1;
    case CommandAction::Run:
        break;
    }
    std::string error;
    // Saving only converts, so it returns before the machine's settings are read: a display that
    // cannot be used does not stop it.
    if (line.saveTga != nullptr) {
        if (!SaveConvertedPicture(line.picture, line.saveTga, &error)) {
            fprintf(stderr, "vgaview: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    MachineSettings settings;
    if (!ReadMachineSettings({line.display, line.capture, line.terminal}, &settings, &error)) {
        fprintf(stderr, "vgaview: %s\n", error.c_str());
        return 1;
    }
    // All of the input before the run: the key wait may read it too.
    std::string standardInput;
    if (line.picture != nullptr && std::string(line.picture) == "-") {
        standardInput = ReadStandardInputPicture(&error);
        // Empty stands for failure here, and MountPicture relies on the same rule to tell input
        // that was read from none.
        if (standardInput.empty()) {
            fprintf(stderr, "vgaview: %s\n", error.c_str());
            return 1;
        }
    }
    MountPicture(line.picture, standardInput);
    // Needs the drive mounted first. Looking the name up through the drive gives one host path to
    // work on, whether a folder or a single file was mounted.
    const std::string shown = HostPathOfDosName("train.tga");
    // -1 means that no converted picture exists. It stays so when conversion is turned off or the
    // program is to read the file itself.
    int converted = -1;
    if (!line.asIs && !ConvertPictureForProgram(shown, &converted, &error)) {
        fprintf(stderr, "vgaview: %s\n", error.c_str());
        return 1;
    }
    ServeMountedPictureFrom(converted);
    // The warning concerns a header the program reads for itself, so a converted picture gets
    // none. It is worked out before the run but printed after it.
    const std::string warning = converted >= 0 ? "" : TgaHeaderWarning(shown, shown);
    // Chosen only once the picture has been accepted, so a refused picture ends the run before any
    // window is opened or the terminal taken.
    const Monitor *monitor = ChooseMonitor(settings, &error);
    if (monitor == nullptr) {
        fprintf(stderr, "vgaview: %s\n", error.c_str());
        return 1;
    }
    StartMachine(settings.captureFolder, monitor);
    const uint8_t status = RunMachine();
    // The explanation and the warning go only to a terminal; with standard error redirected, the
    // exit status alone tells of the program's failure.
    const std::string explanation = ExplainFailure(status);
    if (!explanation.empty() && isatty(STDERR_FILENO)) {
        fprintf(stderr, "%s\n", explanation.c_str());
    }
    if (!warning.empty() && isatty(STDERR_FILENO)) {
        fprintf(stderr, "%s\n", warning.c_str());
    }
    return status;
}
