// The front door's calls (desktop/desktop_host.h) on Linux.
#include "desktop/desktop_host.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "desktop/dos_names.h"
#include "desktop/window_title.h"
#include "linux/dos/drive.h"
#include "linux/machine/machine.h"
#include "linux/machine/message_screen.h"
#include "linux/monitor_choice.h"
#include "linux/picture/converted_picture.h"
#include "linux/picture/saved_tga.h"
#include "linux/picture/standard_input_picture.h"
#include "linux/picture/tga_header_warning.h"
#include "linux/posix/anonymous_file.h"
#include "linux/posix/environment.h"
#include "linux/posix/signals.h"
#include "linux/window/window_module.h"

namespace {
const Monitor *ChosenMonitor;
std::string PictureName = "train.tga"; // what the window's title calls the picture

// A file's own name, without its folder.
std::string FileName(const std::string &path) {
    const size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) {
        return path;
    }
    const size_t slash = path.rfind('/', end);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end + 1 - start);
}

// The program reads its picture's 192,018 bytes at most, and this DOS has no
// call that seeks or tells a file's size: a copy of more is never read.
const size_t CopiedPictureBytes = 1 << 20;

// A named picture the person may read but not write is given to the program
// from a copy in memory: DOS opens it for reading and writing, and a person
// who names a picture means it to be shown, the original left as it is. Only
// a plain file: a FIFO's or a device's bytes are the program's to read.
int CopyOfReadOnlyPicture(const char *picture) {
    struct stat status;
    if (stat(picture, &status) != 0 || !S_ISREG(status.st_mode)) {
        return -1;
    }
    const int writable = open(picture, O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (writable >= 0) {
        close(writable);
        return -1;
    }
    return errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY
               ? AnonymousCopyOf(picture, CopiedPictureBytes)
               : -1;
}

void TitleMonitor() {
    if (ChosenMonitor != nullptr && ChosenMonitor->setTitle != nullptr) {
        ChosenMonitor->setTitle(WindowTitle(PictureName).c_str());
    }
}
} // namespace

void PrepareHostProcess() {
    KeepStandardDescriptors();
}

bool SavePictureAsTga(const char *picture, const char *target, PictureFit fit,
                      std::string *reason) {
    return SaveConvertedPicture(picture, target, fit, reason);
}

bool MountProgramPicture(const char *picture, bool asIs, PictureFit fit, std::string *warning,
                         std::string *reason) {
    // All of the input before the run: the key wait may read it too.
    PictureName = ProgramPictureName;
    struct stat status;
    bool named = false; // a file named, not standard input or a folder
    if (picture != nullptr && std::string(picture) == "-") {
        const std::string standardInput = ReadStandardInputPicture(reason);
        if (standardInput.empty()) {
            return false;
        }
        MountDosDrive("", standardInput, "standard input");
        PictureName = "standard input";
    } else if (picture == nullptr) {
        MountDosDrive("", "");
    } else if (stat(picture, &status) == 0 && S_ISDIR(status.st_mode)) {
        // A folder is the program's current folder; anything else, even a
        // name that does not exist, is its train.tga, so a missing picture
        // is a missing file.
        MountDosDrive(picture, "");
    } else {
        MountDosDrive("", picture);
        named = true;
        PictureName = FileName(picture);
    }
    const std::string shown = HostPathOfDosName(ProgramPictureName);
    int converted = -1;
    if (!asIs && !ConvertPictureForProgram(shown, fit, &converted, reason)) {
        return false;
    }
    *warning = converted >= 0 ? "" : TgaHeaderWarning(shown, shown);
    ServeMountedPictureFrom(converted >= 0 || !named ? converted : CopyOfReadOnlyPicture(picture));
    return true;
}

bool ChooseRunMonitor(const MachineSettings &settings, std::string *reason) {
    ChosenMonitor = ChooseMonitor(settings, reason);
    TitleMonitor(); // as the window opens
    return ChosenMonitor != nullptr;
}

uint8_t RunProgramOnMachine(const MachineSettings &settings, std::string *lines) {
    TitleMonitor(); // each picture's run its own
    StartMachine(settings.captureFolder, ChosenMonitor);
    return RunMachineKeepingMonitor(lines);
}

bool RunMonitorClosed() {
    return MachineMonitorClosedByPerson();
}

bool BreakOrInterruptionPending() {
    return HostSignalPending(); // the host's signals are hooked from the first run on
}

bool RunMonitorHoldsTerminal() {
    return ChosenMonitor != nullptr && strcmp(ChosenMonitor->name, "terminal") == 0 &&
           isatty(STDERR_FILENO) != 0;
}

void CloseRunMonitor() {
    CloseMachineMonitor();
}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

// In the window, the one thing a desktop shows for certain: a notification
// needs a service that a bare window manager, a kiosk or a console lacks.
void ShowFailureScreen(const MachineSettings &settings, const std::vector<std::string> &lines) {
    const bool windowAsked =
        settings.display == DisplayKind::Window || settings.display == DisplayKind::Automatic;
    if (!windowAsked || (!EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY"))) {
        return;
    }
    std::string cause;
    const std::string screenshots = settings.captureFolder.empty() ? "." : settings.captureFolder;
    const Monitor *window = LoadWindowMonitor(screenshots, &cause);
    if (window == nullptr) {
        return; // said on standard error already, which is all there is
    }
    ChosenMonitor = window;
    TitleMonitor();
    HoldMessageScreen(settings.captureFolder, window, lines, "cannot show it");
}
