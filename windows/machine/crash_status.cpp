#include "windows/machine/crash_status.h"

#include <signal.h>
#include <windows.h>

#include <exception>

namespace {
LONG WINAPI EndWithCrashStatus(EXCEPTION_POINTERS *) {
    TerminateProcess(GetCurrentProcess(), CrashStatus);
    return EXCEPTION_EXECUTE_HANDLER;
}

// abort() and an exception no one caught end with 3 otherwise, DOS's
// "path not found".
void AbortWithCrashStatus(int) {
    TerminateProcess(GetCurrentProcess(), CrashStatus);
}

[[noreturn]] void TerminateWithCrashStatus() {
    TerminateProcess(GetCurrentProcess(), CrashStatus);
    for (;;) {
    }
}
} // namespace

void InstallCrashStatus() {
    // No dialog of Windows' own either: the status is the report.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(EndWithCrashStatus);
    signal(SIGABRT, AbortWithCrashStatus);
    std::set_terminate(TerminateWithCrashStatus);
}
