// Runs a command on a pseudo-terminal of a given size and counts what it
// writes there until it ends; vgaview is sent a key once it waits for one.
//   terminal_bytes [-p WIDTHxHEIGHT] [-a ANSWER] COLUMNS ROWS WAIT-FILE|- COMMAND [ARG...]
// -p: the terminal's size in pixels, as a terminal that shows pixels gives
// it; -a: what the terminal answers, once, to DA1 (ESC [ c) when asked,
// with \e for ESC.
// WAIT-FILE: a file whose appearance means the picture is whole (vgaview's
// capture of its key wait), then a Space is typed; "-" for none.
// Prints the bytes written and the milliseconds to the whole picture.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace {
double Milliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
} // namespace

int main(int argc, char **argv) {
    winsize size = {};
    std::string answer;
    while (argc > 2 && argv[1][0] == '-' && argv[1][1] != 0 && argv[1][2] == 0) {
        if (argv[1][1] == 'p') {
            unsigned width = 0, height = 0;
            sscanf(argv[2], "%ux%u", &width, &height);
            size.ws_xpixel = static_cast<unsigned short>(width);
            size.ws_ypixel = static_cast<unsigned short>(height);
        } else if (argv[1][1] == 'a') {
            for (const char *c = argv[2]; *c != 0; c++) {
                if (c[0] == '\\' && c[1] == 'e') {
                    answer += '\x1b';
                    c++;
                } else {
                    answer += *c;
                }
            }
        }
        argc -= 2;
        argv += 2;
    }
    if (argc < 5) {
        fprintf(stderr, "usage: terminal_bytes [-p WIDTHxHEIGHT] [-a ANSWER] COLUMNS ROWS "
                        "WAIT-FILE|- COMMAND [ARG...]\n");
        return 2;
    }
    size.ws_col = static_cast<unsigned short>(atoi(argv[1]));
    size.ws_row = static_cast<unsigned short>(atoi(argv[2]));
    const char *waitFile = strcmp(argv[3], "-") == 0 ? nullptr : argv[3];
    int terminal = -1;
    const double start = Milliseconds();
    const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
    if (child == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    long long bytes = 0;
    std::string seen; // the last of what came, for the question to answer
    double whole = -1;
    char buffer[65536];
    for (;;) {
        if (waitFile != nullptr && whole < 0 && access(waitFile, F_OK) == 0) {
            whole = Milliseconds() - start;
            usleep(50 * 1000); // the view's last frame
            if (write(terminal, " ", 1) != 1) {
                break;
            }
        }
        pollfd wait = {terminal, POLLIN, 0};
        if (poll(&wait, 1, 2) > 0) {
            const ssize_t got = read(terminal, buffer, sizeof buffer);
            if (got <= 0) {
                break; // the command has ended and closed the terminal
            }
            bytes += got;
            seen.append(buffer, static_cast<size_t>(got));
            if (!answer.empty() && seen.find("\x1b[c") != std::string::npos) {
                if (write(terminal, answer.data(), answer.size()) < 0) {
                    break;
                }
                answer.clear();
            }
            if (seen.size() > 4096) {
                seen.erase(0, seen.size() - 16);
            }
        }
        if (Milliseconds() - start > 20000) {
            fprintf(stderr, "terminal_bytes: still running after 20 s\n");
            break;
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (whole < 0) {
        whole = Milliseconds() - start;
    }
    printf("%lld %.1f\n", bytes, whole);
    return 0;
}
