/*
 * Writes a run's screen captures into one remembered folder and gathers failures as text, so a
 * failed write does not stop the run. The folder is set before the captures; asking for the status
 * comes after them and empties that text.
 */
#include "desktop/capture_layout.h"

#include "desktop/capture_files.h"
#include "desktop/exit_statuses.h"

namespace {
std::string CaptureFolder;
std::string CaptureFailures;

void Capture(const char *name, bool (*write)(const std::string &, std::string *)) {
    if (CaptureFolder.empty()) {
        return;
    }
    std::string error;
    if (!write(CaptureFolder + "/" + name, &error)) {
        CaptureFailures += "vgaview: capture: " + error + "\n";
    }
}
} // namespace

// place counts from 0: with three pictures, place 0 gives FOLDER/1.
std::string PictureCaptureFolder(const std::string &folder, size_t place, size_t pictures) {
    if (folder.empty() || pictures < 2) {
        return folder;
    }
    return folder + "/" + std::to_string(place + 1);
}

void SetCaptureFolder(const std::string &folder) {
    CaptureFolder = folder;
    CaptureFailures.clear();
}

void CaptureKeyWait() {
    Capture("wait.png", WriteScreenPng);
}

void CaptureRunEnd(bool graphicsMode) {
    if (graphicsMode) {
        Capture("exit.png", WriteScreenPng);
    } else {
        Capture("text.txt", WriteTextScreenFile);
    }
}

uint8_t StatusWithCaptures(uint8_t status, std::string *failures) {
    *failures = CaptureFailures;
    CaptureFailures.clear();
    // A status other than 0 stays as it is, though the failures are still handed over.
    return failures->empty() || status != 0 ? status : CaptureFailedStatus;
}
