// Starts the built vgaview as a separate process, as a person or a script does.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct ProgramProcess {
    pid_t pid = -1;
    int input = -1; // the write end of its standard input, if kept open
    std::string outputPath, errorPath;
};

// Starts program in folder with the extra environment entries ("NAME=value");
// standard input is /dev/null, or a pipe left open when keepInput is set.
// asNobody runs it as the user nobody when the test runs as root, from a copy
// in folder, which nobody must be able to reach.
ProgramProcess StartProgram(const std::string &program, const std::string &folder,
                            const std::vector<std::string> &environment, bool keepInput,
                            bool asNobody = false);
// Waits at most timeoutSeconds (then kills it); the exit status, or -signal.
int WaitForProgram(ProgramProcess *process, int timeoutSeconds);
// Waits at most timeoutSeconds for path to exist.
bool WaitForFile(const std::string &path, int timeoutSeconds);
std::string ReadText(const std::string &path);
