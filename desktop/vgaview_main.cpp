#include "desktop/vgaview_main.h"

#include <stdio.h>

#include <string>

#include "desktop/command_line.h"
#include "desktop/desktop_host.h"
#include "desktop/failure_explanation.h"
#include "desktop/standard_streams.h"

namespace {
int Fail(const std::string &reason) {
    fprintf(stderr, "vgaview: %s\n", reason.c_str());
    return 1;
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
    std::string error = StandardStreamRefusal(line.picture, line.saveTga);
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
    std::string warning;
    if (!MountProgramPicture(line.picture, line.asIs, line.fit, &warning, &error) ||
        !ChooseRunMonitor(settings, &error)) {
        return Fail(error);
    }
    const uint8_t status = RunProgramOnMachine(settings);
    if (StandardErrorIsTerminal()) {
        for (const std::string &said : {ExplainFailure(status), warning}) {
            if (!said.empty()) {
                fprintf(stderr, "%s\n", said.c_str());
            }
        }
    }
    return status;
}
