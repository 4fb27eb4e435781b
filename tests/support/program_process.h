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
// in folder, which nobody must be able to reach; arguments follow the
// program's name.
ProgramProcess StartProgram(const std::string &program, const std::string &folder,
                            const std::vector<std::string> &environment, bool keepInput,
                            bool asNobody = false, const std::vector<std::string> &arguments = {});
// Standard streams that are not what a person gives: for the runs that
// check what vgaview does with them.
enum class OddStream {
    InputClosed,    // descriptor 0 closed
    OutputClosed,   // descriptor 1 closed
    OutputPipeGone, // 1 a pipe whose reader has gone
};
// As StartProgram, standard input /dev/null, with one odd stream.
ProgramProcess StartProgramWith(const std::string &program, const std::string &folder,
                                const std::vector<std::string> &environment, OddStream odd);
// Replaces this process (a child just forked) with program, the arguments
// following its name; returns only if that fails.
void ExecProgram(const std::string &program, const std::vector<std::string> &arguments);
// Waits at most timeoutSeconds (then kills it); the exit status, or -signal.
int WaitForProgram(ProgramProcess *process, int timeoutSeconds);
// Waits at most timeoutSeconds for path to exist.
bool WaitForFile(const std::string &path, int timeoutSeconds);
std::string ReadText(const std::string &path);
