// libFuzzer: the program on the emulated PC with any file and any failing or
// short file call. Checks that only the screen and the DAC are written, that
// nothing past the picture is read, that every file is closed and that the
// status is one the program can end with.
//
// Input: byte 0 the file call to disturb (counted over open, reads, close),
// byte 1 how (a host error, or a short read of byte 2 bytes), byte 3 the call
// before which the break key is pressed; the rest is train.tga.
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "linux/dos/file_service_hooks.h"
#include "linux/machine/machine.h"
#include "pc/bios/keyboard_bios.h"
#include "pc/bios/keyboard_buffer.h"
#include "pc/bios/pc_keys.h"
#include "pc/hardware/io_ports.h"
#include "pc/hardware/vga_memory.h"
#include "tests/support/picture_fixtures.h"
#include "viewer/picture_file.h"
#include "viewer/run_end.h"

namespace {
const int HostErrors[] = {ENOENT, ENOTDIR, EMFILE, EACCES, EISDIR, ENOMEDIUM,
                          EIO,    EBADF,   ENOMEM, EINVAL, EBUSY,  EDOM};
const int ControlBytes = 4;

int DisturbedCall, DisturbKind, ShortCount, BreakCall, CallNumber;
long long Furthest;

DosFault Before(DosCall call, uint16_t) {
    const int number = CallNumber++;
    if (number == BreakCall) {
        PressBreakKey();
    }
    if (number != DisturbedCall) {
        return {0, -1};
    }
    const int errors = sizeof HostErrors / sizeof HostErrors[0];
    if (DisturbKind < errors) {
        return {HostErrors[DisturbKind], -1};
    }
    return {0, call == DosCall::Read ? ShortCount : -1};
}

void After(const DosFileEvent &event) {
    if (event.hostOffset > Furthest) {
        Furthest = event.hostOffset;
    }
}

void Nothing() {}
void PressEnter() {
    KeyboardBufferPut(EnterKeystroke);
}
const Monitor FuzzMonitor = {"fuzz", Nothing, Nothing, PressEnter, nullptr, Nothing, nullptr};

bool AllowedStatus(int status) {
    const int allowed[] = {0, 2, 3, 4, 5, 6, 8, 12, 32, 100, 152, 161, 162, 255};
    for (int code : allowed) {
        if (status == code) {
            return true;
        }
    }
    return false;
}

int OpenDescriptors() {
    int count = 0;
    for (int descriptor = 0; descriptor < 256; descriptor++) {
        count += fcntl(descriptor, F_GETFD) != -1;
    }
    return count;
}

void Check(bool holds, const char *what) {
    if (!holds) {
        fprintf(stderr, "broken: %s\n", what);
        abort();
    }
}

std::string Folder;

void RemoveFolder() {
    unlink((Folder + "/train.tga").c_str());
    rmdir(Folder.c_str());
}
} // namespace

// The folder goes at the end; scripts/fuzz gives a TMPDIR of its own, which
// it removes whatever way the fuzzer ends.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    const char *temporary = getenv("TMPDIR");
    Folder = std::string(temporary != nullptr && *temporary != 0 ? temporary : "/tmp") +
             "/vgaview-fuzz-XXXXXX";
    if (mkdtemp(Folder.data()) == nullptr || chdir(Folder.c_str()) != 0) {
        abort();
    }
    atexit(RemoveFolder);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO); // the reports
    close(devnull);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < ControlBytes) {
        return 0;
    }
    DisturbedCall = data[0];
    DisturbKind = data[1] % 16;
    ShortCount = data[2] * 4;
    BreakCall = data[3] < 210 ? data[3] : -1;
    const int file = open("train.tga", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const size_t length = size - ControlBytes;
    Check(file >= 0 && write(file, data + ControlBytes, length) == static_cast<ssize_t>(length),
          "the file is written");
    close(file);
    struct stat before;
    stat("train.tga", &before);

    // Every global of the program is zero when it starts.
    memset(RowBuffer, 0, sizeof RowBuffer);
    ImageFile = 0;
    FileError = 0;
    BreakFlag = 0;
    CallNumber = 0;
    Furthest = 0;
    DosFileTestHooks = {Before, After};
    StartMachine("", &FuzzMonitor); // its signal pipe stays open
    const int descriptors = OpenDescriptors();
    const int status = RunMachine();

    Check(AllowedStatus(status), "a status the program can end with");
    Check(Furthest <= static_cast<long long>(FullPictureBytes), "nothing past the picture is read");
    Check(OpenDescriptors() == descriptors, "every file is closed");
    Check(IoPortWritesElsewhere == 0, "only the DAC's ports are written");
    for (size_t i = VisibleDisplayBytes; i < sizeof DisplayMemory; i++) {
        Check(DisplayMemory[i] == 0, "nothing is stored past the screen");
    }
    struct stat after;
    stat("train.tga", &after);
    Check(after.st_size == before.st_size && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
              after.st_mtim.tv_nsec == before.st_mtim.tv_nsec,
          "the file is never changed");
    return 0;
}
