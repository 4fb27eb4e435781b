/*
 * Forks a child, runs the emulated machine in it with the faults and keys a RunSetup asks for, and
 * brings back what the run left. The record lies in memory shared by parent and child, and
 * standard output goes through a temporary file. File-call hooks and the test monitor's callbacks
 * fill the record while the program runs; the child adds the final state once RunMachine returns.
 * The parent waits for the child before it copies anything out.
 */
#include "run_in_child.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "linux/machine/machine.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/pc_keys.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/text_screen.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"

namespace {
const uint16_t KeystrokeA = 0x1E61;
const uid_t Nobody = 65534;

// The child's copies: set before the run, filled during it.
RunSetup Setup;
// Points into the mapping shared with the parent, so what the hooks wrote before a crash still
// arrives.
RunRecord *Record;
int CallNumber;

void Act(RunSetup::Action action) {
    switch (action) {
    case RunSetup::PressKey:
        KeyboardBufferPut(KeystrokeA);
        break;
    case RunSetup::PressBreak:
        PressBreakKey();
        break;
    case RunSetup::RaiseInterrupt:
        raise(SIGINT);
        break;
    case RunSetup::TruncateFile:
        if (truncate("train.tga", Setup.truncateTo) != 0) {
            _exit(124);
        }
        break;
    default:
        break;
    }
}

// Calls are numbered from 0, and both actions may fall on the same call. Act has no case for the
// two fault actions, which take effect here and only as the first action.
DosFault BeforeFileCall(DosCall, uint16_t) {
    const int call = CallNumber++;
    DosFault fault = {0, -1};
    if (call == Setup.actionAtCall) {
        Act(Setup.action);
        if (Setup.action == RunSetup::FailWithHostError) {
            fault.hostError = Setup.hostError;
        } else if (Setup.action == RunSetup::DeliverShort) {
            fault.deliverAtMost = Setup.deliverAtMost;
        }
    }
    if (call == Setup.secondActionAtCall) {
        Act(Setup.secondAction);
    }
    return fault;
}

void AfterFileCall(const DosFileEvent &event) {
    // Once the array's 512 places are full, later events are dropped and eventCount stays at 512.
    if (Record->eventCount < static_cast<int>(sizeof Record->events / sizeof Record->events[0])) {
        Record->events[Record->eventCount++] = event;
    }
}

void Nothing() {}

void KeyWaitStarted() {
    Record->waitedForKey = true;
    memcpy(Record->screenAtWait, DisplayMemory, sizeof Record->screenAtWait);
}

void HostInput() {
    Record->hostInputWaits++;
    // Only the first wait gets the break key; a program that waits again gets Enter, so it is not
    // left without a key.
    if (Setup.breakDuringWait && Record->hostInputWaits == 1) {
        PressBreakKey();
    } else {
        KeyboardBufferPut(EnterKeystroke);
    }
}

int OpenDescriptors() {
    int count = 0;
    for (int descriptor = 0; descriptor < 1024; descriptor++) {
        if (fcntl(descriptor, F_GETFD) != -1) {
            count++;
        }
    }
    return count;
}

const Monitor TestMonitor = {"test", Nothing, KeyWaitStarted, HostInput, nullptr, Nothing, nullptr};

[[noreturn]] void RunChild(int outputFile) {
    if (dup2(outputFile, STDOUT_FILENO) < 0 || chdir(Setup.folder.c_str()) != 0) {
        _exit(120);
    }
    // In the folder first, then its mode or its removal, then nobody: only
    // that order works for a user who is not root.
    if (Setup.folderMode >= 0 &&
        chmod(Setup.folder.c_str(), static_cast<mode_t>(Setup.folderMode)) != 0) {
        _exit(126);
    }
    if (Setup.removeFolderFirst && rmdir(Setup.folder.c_str()) != 0) {
        _exit(125);
    }
    // The groups go before the user: once setuid has given up root, setgroups and setgid would be
    // refused.
    if (Setup.dropPrivileges && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) {
        _exit(121);
    }
    if (Setup.noFreeHandle) {
        const int next = dup(STDIN_FILENO); // the lowest free descriptor
        if (next < 0) {
            _exit(122);
        }
        close(next);
        // The limit is one above the highest descriptor allowed. With 0 to 4 open, next is 5 and
        // only 0 to 4 are permitted, all of them taken, so the next open fails while the open ones
        // keep working.
        const rlimit limit = {static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            _exit(123);
        }
    }
    DosFileTestHooks = {BeforeFileCall, AfterFileCall};
    StartMachine("", &TestMonitor);
    // Counted after StartMachine, so that whatever it holds open is in both counts and cancels
    // out.
    const int descriptorsAtStart = OpenDescriptors();
    Record->status = RunMachine();
    Record->descriptorsLeftOpen = OpenDescriptors() - descriptorsAtStart;
    Record->videoMode = VideoMode;
    Record->cursorColumn = CursorColumn;
    Record->cursorRow = CursorRow;
    memcpy(Record->screenAtEnd, DisplayMemory, sizeof Record->screenAtEnd);
    memcpy(Record->dac, DacPalette, sizeof Record->dac);
    memcpy(Record->text, TextScreen, sizeof Record->text);
    Record->keystrokesLeft = KeyboardBufferCount();
    // The child is a copy of the test process, so it must not run that process's exit handlers or
    // flush its inherited buffers.
    _exit(0);
}
} // namespace

RunResult RunProgramInChild(const RunSetup &setup) {
    void *shared =
        mmap(nullptr, sizeof(RunRecord), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        throw std::runtime_error("mmap failed");
    }
    // The parentheses zero the whole record, so a child that dies early leaves zeros.
    auto *record = new (shared) RunRecord();
    FILE *output = tmpfile();
    // Text still buffered here would be copied into the child and could turn up in its captured
    // output.
    fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        Setup = setup;
        Record = record;
        RunChild(fileno(output));
    }
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    RunResult result;
    static_cast<RunRecord &>(result) = *record;
    munmap(shared, sizeof(RunRecord));
    result.exited = WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0;
    if (!result.exited) {
        // Replaces the recorded status: a child that left with 125 gives 1125, one killed by
        // SIGINT gives -2.
        result.status =
            WIFEXITED(waitStatus) ? 1000 + WEXITSTATUS(waitStatus) : -WTERMSIG(waitStatus);
    }
    // The child shares this file's offset, which now stands at the end of what it wrote.
    rewind(output);
    char buffer[512];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, output)) > 0) {
        result.standardOutput.append(buffer, got);
    }
    fclose(output);
    return result;
}
