// One headless DOSBox run of a batch file, for the DOS tests.
#pragma once

#include <string>

std::string Quoted(const std::string &text);
// As root, a command is run as nobody: root would open a read-only file.
std::string Unprivileged();
void OpenToEveryone(const std::string &path);
// The exit status of a shell command, or -1 when it did not exit.
int RunShell(const std::string &command);

// Runs base/c/RUN.BAT (CR LF line ends, ending with exit) in DOSBox with
// base/c as drive C: (machine=vgaonly, no sound, cycles=max), headless and
// bounded by seconds, its log in base/dosbox.log; base and base/c are
// opened to everyone first. The status of timeout: 0 when DOSBox ended.
int RunDosBoxBatch(const std::string &base, int seconds);
