/*
 * Saves the screen as a pair of PNG files under one number. Both names are claimed as empty files
 * before either picture is written, so a number is used only when the whole pair is free.
 */
#include "linux/window/window_screenshot.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "desktop/quoted_name.h"
#include "linux/machine/screen_capture.h"

namespace {
// An exclusive bound: the last number tried is 9999, which keeps the names at four digits.
const int MostScreenshots = 10000;

// Creating the file is what claims the name, so two viewers never share one.
bool ClaimName(const std::string &path) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) {
        return false;
    }
    close(file);
    return true;
}
} // namespace

bool SaveWindowScreenshot(const std::string &folder, std::string *names, std::string *error) {
    for (int number = 1; number < MostScreenshots; number++) {
        char stem[32];
        snprintf(stem, sizeof stem, "/vgaview-%04d", number);
        const std::string raw = folder + stem + ".png";
        const std::string shaped = folder + stem + "-4x3.png";
        if (access(raw.c_str(), F_OK) == 0 || access(shaped.c_str(), F_OK) == 0) {
            continue;
        }
        if (!ClaimName(raw)) {
            // Another process took the name since the access() check, so the next number is tried.
            if (errno == EEXIST) {
                continue;
            }
            *error = QuotedName(raw) + ": " + strerror(errno);
            return false;
        }
        if (!ClaimName(shaped)) {
            // Kept before unlink, which may change errno. The raw name is given back, since half a
            // pair is no use.
            const int cause = errno;
            unlink(raw.c_str());
            if (cause == EEXIST) {
                continue;
            }
            *error = QuotedName(shaped) + ": " + strerror(cause);
            return false;
        }
        // 320 x 5 is 1600 and 200 x 6 is 1200, which is 4:3.
        if (!WriteScreenPng(raw, error) || !WriteScaledScreenPng(shaped, 5, 6, error)) {
            return false;
        }
        *names = QuotedName(raw) + " " + QuotedName(shaped);
        return true;
    }
    *error = QuotedName(folder) + ": no free screenshot name";
    return false;
}
