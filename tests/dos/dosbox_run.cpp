/*
 * Writes a DOSBox configuration, opens the folders, then runs DOSBox through one shell command
 * under a time limit and returns that command's status.
 */
#include "dosbox_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
const char DosBoxConfig[] = "[sdl]\noutput=surface\n"
                            "[dosbox]\nmachine=vgaonly\nmemsize=4\n"
                            "[cpu]\ncore=normal\ncycles=max\n"
                            "[mixer]\nnosound=true\n"
                            "[speaker]\npcspeaker=false\n"
                            "[serial]\nserial1=disabled\nserial2=disabled\n";
} // namespace

std::string Quoted(const std::string &text) {
    return "'" + text + "'";
}

std::string Unprivileged() {
    return geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
}

void OpenToEveryone(const std::string &path) {
    std::filesystem::permissions(path, std::filesystem::perms::all);
}

int RunShell(const std::string &command) {
    // system returns a wait status, not an exit code: on Linux exit 124 arrives as 7C00h, from
    // which WEXITSTATUS takes 124.
    const int result = std::system(command.c_str());
    return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
}

int RunDosBoxBatch(const std::string &base, int seconds) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // DOSBox reads it.
    std::ofstream(base + "/dosbox.conf") << DosBoxConfig;
    for (const std::string &path : {base, base + "/c"}) {
        OpenToEveryone(path);
    }
    // The shell opens the log before setpriv drops root; timeout gives 124 when the seconds run
    // out.
    return RunShell("cd " + Quoted(base) + " && HOME=" + Quoted(base) +
                    " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " +
                    std::to_string(seconds) + " " + Unprivileged() + "dosbox -conf " +
                    Quoted(base + "/dosbox.conf") + " -c " + Quoted("mount c " + base + "/c") +
                    " -c c: -c RUN.BAT </dev/null >" + Quoted(base + "/dosbox.log") + " 2>&1");
}
