// A crash of vgaview.exe ends it with CrashStatus, whatever crashed it:
// each way run in a process of its own (this test again, told which), its
// exit code read as any caller reads it.
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "windows/machine/crash_status.h"

namespace {
const char CrashFlag[] = "--crash=";

[[noreturn]] void Crash(const std::string &how) {
    InstallCrashStatus();
    if (how == "access-violation") {
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    } else if (how == "abort") {
        abort();
    } else if (how == "uncaught-exception") {
        throw std::runtime_error("uncaught");
    } else if (how == "divide-by-zero") {
        volatile int zero = 0;
        volatile int dividend = 7; // 1 / x is compiled without a division
        volatile int quotient = dividend / zero;
        (void)quotient;
    }
    ExitProcess(0);
}

DWORD ExitCodeOfCrash(const char *how) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string command = std::string("\"") + self + "\" " + CrashFlag + how;
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                        &process)) {
        return 0xFFFFFFFF;
    }
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}

TEST(CrashStatus, EveryCrashEndsWithTheCrashStatus) {
    for (const char *how : {"access-violation", "abort", "uncaught-exception", "divide-by-zero"}) {
        EXPECT_EQ(ExitCodeOfCrash(how), CrashStatus) << how;
    }
}
} // namespace

int main(int argc, char **argv) {
    for (int at = 1; at < argc; at++) {
        if (strncmp(argv[at], CrashFlag, strlen(CrashFlag)) == 0) {
            Crash(argv[at] + strlen(CrashFlag));
        }
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
