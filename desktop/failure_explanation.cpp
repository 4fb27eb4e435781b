#include "desktop/failure_explanation.h"

#include <sys/stat.h>
#include <unistd.h>

#include "desktop/dos_open_place.h"
#include "desktop/exit_statuses.h"
#include "desktop/quoted_name.h"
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

// Why DOS's open for reading and writing was refused, where the file tells,
// and what a person can do about it; empty where it does not tell.
std::string WhyDenied(const DosOpenPlace &place) {
    struct stat status;
    if (place.file.empty() || stat(place.file.c_str(), &status) != 0) {
        return "";
    }
    const size_t slash = place.file.find_last_of("/\\");
    const std::string leaf =
        QuotedName(slash == std::string::npos ? place.file : place.file.substr(slash + 1));
    if (S_ISDIR(status.st_mode)) {
        return ": " + leaf + " is a folder";
    }
    const bool readable = access(place.file.c_str(), R_OK) == 0;
    const bool writable = access(place.file.c_str(), W_OK) == 0;
    if (readable == writable) {
        return readable ? "" : ": " + leaf + " can be neither read nor written";
    }
    const std::string both =
        ": " + leaf + (readable ? " can be read but not written" : " can be written but not read") +
        ", and DOS opens it for both";
    if (!readable) {
        return both + "; make it readable";
    }
    // A named plain file is shown from a copy; this one was in the folder.
    return place.mounted ? both + "; make it writable"
                         : both + "; name it to have it shown from a copy (vgaview " +
                               QuotedName(place.file) + "), or make it writable";
}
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
    const std::string name = QuotedName(place.name);
    const std::string why = status == DosAccessDenied ? WhyDenied(place) : "";
    if (!place.mounted) {
        return "vgaview: " + name + ": " + words + " in " + QuotedName(place.where) + " (" + code +
               ")" + why;
    }
    const std::string file = place.inWords.empty() ? QuotedName(place.where) : place.inWords;
    return "vgaview: " + name + " (" + file + "): " + words + " (" + code + ")" + why;
}
