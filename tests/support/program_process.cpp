/*
 * Runs a program as a child process, with its streams, environment and user under the test's
 * control, and waits for its end. Both start functions go through Start, which forks, sets up the
 * child and replaces it by ExecProgram. The ProgramProcess returned carries the pid, the output
 * paths and, if asked for, the write end of the child's input. WaitForProgram takes it to collect
 * the exit status and must follow each start, or the ended child stays a zombie.
 */
#include "program_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {
void Pause() {
    const timespec tenth = {0, 10 * 1000 * 1000};
    nanosleep(&tenth, nullptr);
}
} // namespace

namespace {
// Stands for no odd stream, so it must differ from every OddStream value.
const int Ordinary = -1;

ProgramProcess Start(const std::string &program, const std::string &folder,
                     const std::vector<std::string> &environment, bool keepInput, bool asNobody,
                     int odd, const std::vector<std::string> &arguments) {
    ProgramProcess process;
    // nobody may not reach the build tree (a checkout in a mode-700 folder):
    // it runs a copy in the folder, which it can.
    const bool dropping = asNobody && geteuid() == 0;
    // Only root can change user: for anyone else asNobody has no effect and the program runs in
    // place. The child changes to folder before the exec, so a relative path here would be looked
    // up from there.
    const std::string run = dropping ? folder + "/.vgaview" : program;
    if (dropping) {
        std::filesystem::copy_file(program, run, std::filesystem::copy_options::overwrite_existing);
    }
    process.outputPath = folder + "/.stdout";
    process.errorPath = folder + "/.stderr";
    int pipeEnds[2] = {-1, -1};
    if (keepInput && pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    int gone[2] = {-1, -1};
    if (odd == static_cast<int>(OddStream::OutputPipeGone)) {
        if (pipe(gone) != 0) {
            throw std::runtime_error("pipe failed");
        }
        // With its only read end closed before the fork, the pipe has no reader, so the child's
        // first write to its output raises SIGPIPE.
        close(gone[0]);
    }
    process.pid = fork();
    if (process.pid == 0) {
        const int input = keepInput ? pipeEnds[0] : open("/dev/null", O_RDONLY);
        const int output =
            gone[1] >= 0 ? gone[1]
                         : open(process.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int error = open(process.errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (input < 0 || output < 0 || error < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 ||
            dup2(error, 2) < 0 || chdir(folder.c_str()) != 0) {
            // The child leaves through _exit so that it does not run the test's exit handlers or
            // flush its copied buffers. 126 means the streams or folder failed, 125 the change of
            // user, 127 the exec.
            _exit(126);
        }
        if (odd == static_cast<int>(OddStream::InputClosed)) {
            close(0);
        } else if (odd == static_cast<int>(OddStream::OutputClosed)) {
            close(1);
        }
        // As a shell starts it: only 0, 1 and 2, and SIGPIPE's default action.
        for (int other = 3; other < 1024; other++) {
            close(other);
        }
        signal(SIGPIPE, SIG_DFL);
        const gid_t nobody = 65534;
        // The user goes last: after setuid the process would no longer have the right to change
        // its groups. The output files are already open, so nobody can write to them.
        if (dropping &&
            (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(125);
        }
        unsetenv("VGAVIEW_DISPLAY");
        unsetenv("VGAVIEW_CAPTURE");
        unsetenv("VGAVIEW_DEFAULT_PICTURE"); // a script's, not the test's
        // After the unsetenv calls, so that a test's own value for one of these wins. putenv keeps
        // the pointer, which stays valid until the exec.
        for (const std::string &entry : environment) {
            putenv(const_cast<char *>(entry.c_str()));
        }
        ExecProgram(run, arguments);
        _exit(127);
    }
    if (gone[1] >= 0) {
        close(gone[1]);
    }
    if (keepInput) {
        // The parent keeps only the write end; closing process.input then ends the child's input.
        close(pipeEnds[0]);
        process.input = pipeEnds[1];
    }
    return process;
}
} // namespace

ProgramProcess StartProgram(const std::string &program, const std::string &folder,
                            const std::vector<std::string> &environment, bool keepInput,
                            bool asNobody, const std::vector<std::string> &arguments) {
    return Start(program, folder, environment, keepInput, asNobody, Ordinary, arguments);
}

ProgramProcess StartProgramWith(const std::string &program, const std::string &folder,
                                const std::vector<std::string> &environment, OddStream odd) {
    return Start(program, folder, environment, false, false, static_cast<int>(odd), {});
}

// Returns only if execv fails, so the caller must handle that. program also becomes argv[0], and
// the list must end in a null pointer.
void ExecProgram(const std::string &program, const std::vector<std::string> &arguments) {
    std::vector<char *> argv = {const_cast<char *>(program.c_str())};
    for (const std::string &argument : arguments) {
        argv.push_back(const_cast<char *>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
}

int WaitForProgram(ProgramProcess *process, int timeoutSeconds) {
    int status = 0;
    for (int tenths = 0; tenths < timeoutSeconds * 10; tenths++) {
        if (waitpid(process->pid, &status, WNOHANG) == process->pid) {
            if (process->input >= 0) {
                close(process->input);
            }
            // A signal's number comes back negative, so it cannot be taken for an exit status: a
            // death by SIGPIPE gives -13.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        Pause();
    }
    kill(process->pid, SIGKILL);
    // SIGKILL cannot be caught, so this wait ends and leaves no zombie before the throw.
    waitpid(process->pid, &status, 0);
    throw std::runtime_error("vgaview did not end in time");
}

// Only the file's existence counts: it may still be empty or half written when this returns true.
bool WaitForFile(const std::string &path, int timeoutSeconds) {
    struct stat status;
    for (int tenths = 0; tenths < timeoutSeconds * 10; tenths++) {
        if (stat(path.c_str(), &status) == 0) {
            return true;
        }
        Pause();
    }
    return false;
}

// A missing file gives an empty string, where ReadBytes would throw.
std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
