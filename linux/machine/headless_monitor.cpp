/*
 * Runs the machine without a screen: a wait for input takes one byte from standard input and puts
 * it in the keyboard buffer. Once input has ended, each wait puts in Enter instead, so that a
 * program waiting for a key can go on.
 */
#include "linux/machine/headless_monitor.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "linux/posix/signals.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/pc_keys.h"

namespace {
bool InputEnded;

void DoNothing() {}

void WaitForStandardInput() {
    if (InputEnded) {
        KeyboardBufferPut(EnterKeystroke);
        return;
    }
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {HostSignalWakeDescriptor(), POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
        return; // EINTR: the caller services the signal
    }
    // Looked at before standard input, so a byte that came along with a signal stays unread until
    // a later wait.
    if (waits[1].revents != 0) {
        DrainHostSignalWake();
        return;
    }
    unsigned char byte = 0;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) {
        KeyboardBufferPut(byte);
    } else if (got == 0 || errno != EINTR) {
        InputEnded = true; // the end of input, or input that cannot be read
        KeyboardBufferPut(EnterKeystroke);
    }
}
} // namespace

const Monitor HeadlessMonitor = {"none",  DoNothing, DoNothing, WaitForStandardInput,
                                 nullptr, DoNothing, nullptr};
