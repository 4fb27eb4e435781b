/*
 * Runs the tmux client with its output on a pipe, collects what it writes until end of file or a
 * deadline, and parses that line into settings. The format string fixes the order the parser
 * relies on: passthrough, a space, then the features. A failed start, a late answer or a non-zero
 * exit gives the default settings, with `known` false.
 */
#include "linux/terminal/tmux_settings.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "linux/posix/monotonic_clock.h"

extern char **environ;

const char TmuxSettingsFormat[] = "#{allow-passthrough} #{client_termfeatures}";

TmuxSettings ReadTmuxSettings(const std::string &line) {
    TmuxSettings settings;
    // The format has a space even where both values are empty, so a line without one is no answer.
    const size_t space = line.find(' ');
    if (space == std::string::npos) {
        return settings;
    }
    settings.known = true;
    const std::string passthrough = line.substr(0, space);
    // 0 or 1 in tmux 3.3, off, on or all later.
    settings.passthrough = passthrough != "0" && passthrough != "off";
    // Commas at both ends let a whole name match wherever it stands: "256,RGB" becomes
    // ",256,RGB,", while a longer name that merely contains RGB does not match.
    std::string features = "," + line.substr(space + 1);
    while (!features.empty() && (features.back() == '\n' || features.back() == '\r')) {
        features.pop_back();
    }
    settings.directColour = (features + ",").find(",RGB,") != std::string::npos;
    return settings;
}

TmuxSettings AskTmux(int waitMilliseconds) {
    int answer[2];
    // Close-on-exec keeps both pipe ends out of tmux; the copy made on its standard output stays
    // open.
    if (pipe2(answer, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, answer[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> arguments = {const_cast<char *>("tmux"),
                                     const_cast<char *>("display-message"),
                                     const_cast<char *>("-p")};
    const char *pane = getenv("TMUX_PANE");
    if (pane != nullptr && *pane != 0) {
        arguments.push_back(const_cast<char *>("-t"));
        arguments.push_back(const_cast<char *>(pane));
    }
    arguments.push_back(const_cast<char *>(TmuxSettingsFormat));
    arguments.push_back(nullptr);
    pid_t child = -1;
    const bool started =
        posix_spawnp(&child, "tmux", &actions, nullptr, arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // Without this the parent would itself hold a writer, and the read below would never see end
    // of file.
    close(answer[1]);
    std::string line;
    bool ended = false; // all it wrote is read
    // One deadline for the whole answer, so output arriving in pieces cannot extend the wait.
    const long long deadline = MonotonicNanoseconds() + waitMilliseconds * 1000000LL;
    while (started) {
        const long long left = (deadline - MonotonicNanoseconds()) / 1000000;
        pollfd ready = {answer[0], POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
            break;
        }
        char bytes[512];
        const ssize_t got = read(answer[0], bytes, sizeof bytes);
        if (got <= 0) {
            ended = got == 0;
            break;
        }
        line.append(bytes, static_cast<size_t>(got));
    }
    close(answer[0]);
    if (!started) {
        return {};
    }
    if (!ended) { // late: not waited for any longer
        // Killed before the wait below, which has no time limit.
        kill(child, SIGKILL);
    }
    int status = 0;
    // Reaps the child, late or not, so no zombie stays; a signal only restarts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return ReadTmuxSettings(line);
}
