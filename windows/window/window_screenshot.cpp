/*
 * Saves the emulated screen twice, unscaled and scaled to 4:3, under one shared number. Numbers
 * are tried upward until both names can be created as empty files, and only then are the pictures
 * written over them by path. A taken name moves the search on; any other error ends it.
 */
#include "windows/window/window_screenshot.h"

#include <stdio.h>
#include <windows.h>

#include "windows/machine/screen_capture.h"
#include "windows/win32/whole_file.h"

namespace {
// Exclusive bound: the last number tried is 9999, which still fits the four digits.
const int MostScreenshots = 10000;

enum class Claim { Made, Taken, Failed };

// Creating the file is what claims the name, so two viewers never share one.
Claim ClaimName(const std::string &path, std::string *error) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return Claim::Made;
    }
    const DWORD cause = GetLastError();
    if (cause == ERROR_FILE_EXISTS || cause == ERROR_ALREADY_EXISTS) {
        return Claim::Taken;
    }
    FailWithWindowsError(path, cause, error);
    return Claim::Failed;
}

// Both names of the number, or neither.
Claim ClaimBoth(const std::string &raw, const std::string &shaped, std::string *error) {
    const Claim first = ClaimName(raw, error);
    // A first claim that is Taken or Failed passes straight through, leaving the second name
    // untouched.
    const Claim second = first == Claim::Made ? ClaimName(shaped, error) : first;
    // If 0001's plain name was free but its 4x3 name exists, the empty plain file is removed and
    // 0002 comes next.
    if (first == Claim::Made && second != Claim::Made) {
        DeleteFileA(raw.c_str());
    }
    return second;
}
} // namespace

bool SaveWindowScreenshot(const std::string &folder, std::string *names, std::string *error) {
    Claim claim = Claim::Taken;
    std::string raw;
    std::string shaped;
    for (int number = 1; number < MostScreenshots && claim == Claim::Taken; number++) {
        char stem[32];
        snprintf(stem, sizeof stem, "\\vgaview-%04d", number);
        raw = folder + stem + ".png";
        shaped = folder + stem + "-4x3.png";
        claim = ClaimBoth(raw, shaped, error);
    }
    if (claim == Claim::Taken) {
        *error = folder + ": no free screenshot name";
    }
    // Factors 5 and 6 turn 320 x 200 into 1600 x 1200.
    if (claim != Claim::Made || !WriteScreenPng(raw, error) ||
        !WriteScaledScreenPng(shaped, 5, 6, error)) {
        return false;
    }
    *names = raw + " " + shaped;
    return true;
}
