// The front door's calls (desktop/desktop_host.h) on Windows.
#include "desktop/desktop_host.h"

#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "desktop/dos_names.h"
#include "desktop/quoted_name.h"
#include "picture/tga_header.h"
#include "windows/dos/drive.h"
#include "windows/machine/crash_status.h"
#include "windows/machine/host_events.h"
#include "windows/machine/machine.h"
#include "windows/monitor_choice.h"
#include "windows/picture/converted_picture.h"
#include "windows/win32/console.h"
#include "windows/win32/plain_file.h"
#include "windows/win32/whole_file.h"

namespace {
const Monitor *ChosenMonitor;
bool ClosedByPerson; // the window closed: no next picture
// The program reads its picture's 192,018 bytes at most, and this DOS has no
// call that seeks or tells a file's size: a copy of more is never read.
const size_t CopiedPictureBytes = 1 << 20;
std::string WindowTitle = "train.tga"; // the picture's name

bool IsFolder(const char *path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Standard input whole, read before the run: the key wait may read it too.
bool ReadStandardInput(std::string *bytes, std::string *reason) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char block[65536];
    for (;;) {
        DWORD got = 0;
        if (input == nullptr || input == INVALID_HANDLE_VALUE ||
            !ReadFile(input, block, sizeof block, &got, nullptr)) {
            const DWORD error = input == nullptr ? ERROR_INVALID_HANDLE : GetLastError();
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
                return true;
            }
            return !FailWithWindowsError("-: standard input", error, reason);
        }
        if (got == 0) {
            return true;
        }
        bytes->append(block, got);
    }
}

// The TGA header's line for a person, where the file is a TGA that is not
// the program's layout.
std::string TgaHeaderWarning(const std::string &path, const std::string &bytes) {
    if (bytes.size() < TgaHeaderBytes) {
        return "";
    }
    uint8_t header[TgaHeaderBytes];
    memcpy(header, bytes.data(), sizeof header);
    const std::string says = UnexpectedTgaHeader(header);
    return says.empty() ? ""
                        : "vgaview: " + path + ": its TGA header says " + says +
                              "; the program reads only 320 x 200, 24-bit, uncompressed, "
                              "bottom row first (give vgaview a PNG, JPEG or GIF of it to "
                              "have it converted)";
}

// A named picture the person may read but not write is given to the program
// from a copy in memory: DOS opens it for reading and writing, and a person
// who names a picture means it to be shown, the original left as it is.
bool CopyOfReadOnlyPicture(const char *picture, std::string *copy) {
    const HANDLE writable = CreateFileA(picture, GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writable != INVALID_HANDLE_VALUE) {
        CloseHandle(writable);
        return false;
    }
    return GetLastError() == ERROR_ACCESS_DENIED &&
           ReadPlainFile(picture, CopiedPictureBytes, copy);
}

bool WriteStandardOutput(const std::string &bytes, std::string *reason) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    for (size_t done = 0; done < bytes.size(); done += written) {
        if (!WriteFile(output, bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                       &written, nullptr) ||
            written == 0) {
            return !FailWithWindowsError("--save-tga=-: standard output", GetLastError(), reason);
        }
    }
    return true;
}

std::string FileStart(const std::string &path) {
    std::string start;
    return ReadPlainFile(path, TgaHeaderBytes, &start) ? start : "";
}
} // namespace

void PrepareHostProcess() {
    InstallCrashStatus();
    // Bytes as the program writes them: "\n" stays "\n", as on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

bool SavePictureAsTga(const char *picture, const char *target, PictureFit fit,
                      std::string *reason) {
    // "-": standard input, held whole first, as for a run.
    std::string input;
    const bool standardInput = strcmp(picture, "-") == 0;
    if (standardInput ? !ReadStandardInput(&input, reason)
                      : GetFileAttributesA(picture) == INVALID_FILE_ATTRIBUTES) {
        return standardInput ? false
                             : FailWithWindowsError(QuotedName(picture), GetLastError(), reason);
    }
    std::string tga;
    std::string error;
    const PictureConversion conversion =
        ConvertPicture(picture, standardInput ? &input : nullptr, fit, true, &tga, &error);
    if (conversion != PictureConversion::Converted) {
        *reason = QuotedName(picture) + ": " +
                  (conversion == PictureConversion::Refused
                       ? error
                       : "not a PNG, JPEG, GIF, WebP or TGA, nothing to convert");
        return false;
    }
    if (strcmp(target, "-") == 0) {
        return WriteStandardOutput(tga, reason);
    }
    if (WriteWholeFile(target, tga, &error)) {
        return true;
    }
    *reason = "--save-tga: " + error;
    return false;
}

bool MountProgramPicture(const char *picture, bool asIs, PictureFit fit, std::string *warning,
                         std::string *reason) {
    std::string input;
    const bool standardInput = picture != nullptr && std::string(picture) == "-";
    bool named = false; // a file named, not standard input or a folder
    if (standardInput) {
        if (!ReadStandardInput(&input, reason)) {
            return false;
        }
        MountDosDrive("", "-", "standard input");
    } else if (picture == nullptr) {
        MountDosDrive("", "");
    } else if (IsFolder(picture)) {
        // A folder is the program's current folder; anything else, even a
        // name that does not exist, is its train.tga, so a missing picture
        // is a missing file.
        MountDosDrive(picture, "");
    } else {
        MountDosDrive("", picture);
        named = true;
    }
    const std::string shown = standardInput ? "-" : OpenedPathOfDosName(ProgramPictureName);
    WindowTitle = standardInput ? "standard input" : shown.substr(shown.find_last_of("\\/") + 1);
    std::string tga;
    std::string error;
    const PictureConversion conversion =
        asIs ? PictureConversion::AsItIs
             : ConvertPicture(shown, standardInput ? &input : nullptr, fit, false, &tga, &error);
    if (conversion == PictureConversion::Refused) {
        *reason = QuotedName(shown) + ": " + error;
        return false;
    }
    const bool converted = conversion == PictureConversion::Converted;
    std::string copy;
    if (converted || standardInput) {
        ServeMountedPictureBytes(converted ? tga : input);
    } else if (named && CopyOfReadOnlyPicture(picture, &copy)) {
        ServeMountedPictureBytes(copy);
    }
    *warning = converted ? "" : TgaHeaderWarning(shown, standardInput ? input : FileStart(shown));
    return true;
}

bool ChooseRunMonitor(const MachineSettings &settings, std::string *reason) {
    ChosenMonitor = ChooseMonitor(settings, WindowTitle, reason);
    return ChosenMonitor != nullptr;
}

uint8_t RunProgramOnMachine(const MachineSettings &settings, std::string *lines) {
    return RunProgramWith(ChosenMonitor, settings.captureFolder, lines);
}

void MonitorClosedByPerson() {
    ClosedByPerson = true;
}

bool RunMonitorClosed() {
    return ClosedByPerson;
}

bool BreakOrInterruptionPending() {
    return HostEventPending();
}

// No view on Windows holds the console.
bool RunMonitorHoldsTerminal() {
    return false;
}

void CloseRunMonitor() {
    ChosenMonitor->close();
}

bool StandardErrorIsTerminal() {
    return IsConsole(STD_ERROR_HANDLE);
}

// Started with no console to read: the reason in a message box, the
// system's own way to tell a person.
void ShowFailureScreen(const MachineSettings &, const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) {
        text += line + "\n";
    }
    MessageBoxA(nullptr, text.c_str(), "vgaview", MB_OK | MB_ICONERROR);
}
