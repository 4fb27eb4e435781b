#include "desktop/failure_explanation.h"

#include "desktop/dos_open_place.h"
#include "desktop/exit_statuses.h"
#include "pc/dos/dos_error_codes.h"

namespace {
struct CodeWords {
    uint8_t code;
    const char *words;
};

const uint8_t FileEndedEarly = 100; // the program's own: the file ended before the picture did

const CodeWords Words[] = {
    {DosFileNotFound, "not found"},
    {DosPathNotFound, "path not found"},
    {DosTooManyOpenFiles, "no file handle is free"},
    {DosAccessDenied, "access denied"},
    {DosInvalidHandle, "invalid handle"},
    {DosInsufficientMemory, "insufficient memory"},
    {DosInvalidAccessCode, "invalid access code"},
    {DosSharingViolation, "sharing violation"},
    {FileEndedEarly, "too short"},
    {DosDriveNotReady, "drive not ready"},
    {DosReadFault, "read fault"},
    {DosGeneralFailure, "general failure"},
};
} // namespace

std::string ExplainFailure(uint8_t status) {
    // A capture not written is the machine's, and told already.
    if (status == 0 || status == BreakOrInterruptionStatus || status == CaptureFailedStatus) {
        return "";
    }
    std::string words;
    for (const CodeWords &entry : Words) {
        if (entry.code == status) {
            words = entry.words;
        }
    }
    if (words.empty()) {
        words = status > CriticalErrorBase
                    ? "device error " + std::to_string(status - CriticalErrorBase)
                    : "failed";
    }
    // 100 is the end of the file met by a read: the program's code, not DOS's.
    const std::string code =
        (status == FileEndedEarly ? "error " : "DOS error ") + std::to_string(status);
    const DosOpenPlace place = LastDosOpenPlace();
    if (place.where.compare(0, 3, "in ") == 0) {
        return "vgaview: " + place.name + ": " + words + " " + place.where + " (" + code + ")";
    }
    return "vgaview: " + place.name + " " + place.where + ": " + words + " (" + code + ")";
}
