#include "desktop/vgaview_main.h"

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/capture_files.h"
#include "desktop/capture_layout.h"
#include "desktop/command_line.h"
#include "desktop/desktop_host.h"
#include "desktop/exit_statuses.h"
#include "desktop/failure_explanation.h"
#include "desktop/failure_screen.h"
#include "desktop/standard_streams.h"

namespace {
int Fail(const std::string &reason) {
    fprintf(stderr, "vgaview: %s\n", reason.c_str());
    return RefusedStatus;
}

// Before the program runs: started from a desktop, the person is shown the
// reason where the picture would have been.
int FailOnScreen(const std::string &reason, const MachineSettings &settings) {
    const int status = Fail(reason);
    if (!StandardErrorIsTerminal()) {
        ShowFailureScreen(settings, FailureScreenLines(reason, FailureScreenColumns));
    }
    return status;
}

// Lines for a person, told at once, or once the monitor has given back the
// terminal they would be written on.
std::string Held;

void Tell(const std::string &lines) {
    if (RunMonitorHoldsTerminal()) {
        Held += lines;
    } else {
        fputs(lines.c_str(), stderr);
    }
}

// What a run of the program has to tell a person: the captures not written,
// then, at a terminal, the failure in words and what the picture's header
// says.
std::string RunLines(uint8_t status, const std::string &captureLines, const std::string &warning) {
    std::string lines = captureLines;
    if (StandardErrorIsTerminal()) {
        for (const std::string &said : {ExplainFailure(status), warning}) {
            if (!said.empty()) {
                lines += said + "\n";
            }
        }
    }
    return lines;
}

// The program run once for each picture, in turn, on one monitor opened for
// the first that can be shown, until a run ends with a status other than 0
// (the break key and an interruption give 255) or the person closes the
// monitor; a picture that cannot be decoded is told and skipped. One
// picture, or none (train.tga), is one run, refused whole if it cannot be
// decoded.
int RunEachPicture(const CommandLine &line, const MachineSettings &settings) {
    std::vector<const char *> pictures = line.pictures;
    if (pictures.empty()) {
        pictures.push_back(nullptr);
    }
    const bool several = pictures.size() > 1;
    bool monitorOpen = false;
    bool skipped = false;
    uint8_t status = 0;
    std::string error;
    for (size_t place = 0; place < pictures.size() && status == 0 && !RunMonitorClosed(); place++) {
        std::string warning;
        const bool mounted =
            MountProgramPicture(pictures[place], line.asIs, line.fit, &warning, &error);
        if (BreakOrInterruptionPending()) {
            status = BreakOrInterruptionStatus; // came while the picture was made ready
            break;
        }
        if (!mounted) {
            if (!several) {
                return FailOnScreen(error, settings);
            }
            Tell("vgaview: " + error + "; skipped\n");
            skipped = true;
            continue;
        }
        if (!monitorOpen && !ChooseRunMonitor(settings, &error)) {
            return Fail(error);
        }
        monitorOpen = true;
        MachineSettings run = settings;
        run.captureFolder = PictureCaptureFolder(settings.captureFolder, place, pictures.size());
        if (run.captureFolder != settings.captureFolder &&
            !MakeCaptureFolder(run.captureFolder, &error)) {
            Tell("vgaview: capture: " + error + "\n");
            status = CaptureFailedStatus;
            break;
        }
        std::string captureLines;
        status = RunProgramOnMachine(run, &captureLines);
        Tell(RunLines(status, captureLines, warning));
    }
    if (monitorOpen) {
        CloseRunMonitor();
    }
    fputs(Held.c_str(), stderr);
    return status != 0 ? status : skipped ? RefusedStatus : 0;
}
} // namespace

int VgaviewMain(int argc, char **argv) {
    PrepareHostProcess();
    const CommandLine line = ReadCommandLine(argc, argv);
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
    // Standard input as any of the pictures.
    const bool dash = std::find_if(line.pictures.begin(), line.pictures.end(),
                                   [](const char *each) { return std::string(each) == "-"; }) !=
                      line.pictures.end();
    std::string error = StandardStreamRefusal(dash ? "-" : line.picture, line.saveTga);
    if (!error.empty()) {
        return Fail(error);
    }
    if (line.saveTga != nullptr) {
        return SavePictureAsTga(line.picture, line.saveTga, line.fit, &error) ? 0 : Fail(error);
    }
    MachineSettings settings;
    if (!ReadMachineSettings({line.display, line.capture, line.terminal}, &settings, &error)) {
        return Fail(error);
    }
    return RunEachPicture(line, settings);
}
