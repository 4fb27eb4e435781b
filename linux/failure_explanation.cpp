#include "linux/failure_explanation.h"

#include "linux/dos_drive.h"
#include "linux/machine.h"

namespace {
struct CodeWords {
    uint8_t code;
    const char *words;
};

const CodeWords Words[] = {
    {2, "not found"},
    {3, "path not found"},
    {4, "no file handle is free"},
    {5, "access denied"},
    {6, "invalid handle"},
    {8, "insufficient memory"},
    {12, "invalid access code"},
    {32, "sharing violation"},
    {100, "too short"}, // the file ended before the picture did
    {152, "drive not ready"},
    {161, "read fault"},
    {162, "general failure"},
};
const uint8_t FirstCriticalError = 150; // DOS's INT 24h error n comes out as 150 + n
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
        words = status > FirstCriticalError
                    ? "device error " + std::to_string(status - FirstCriticalError)
                    : "failed";
    }
    // 100 is the end of the file met by a read: the program's code, not DOS's.
    const std::string code = (status == 100 ? "error " : "DOS error ") + std::to_string(status);
    const DosOpenPlace place = LastDosOpenPlace();
    if (place.where.compare(0, 3, "in ") == 0) {
        return "vgaview: " + place.name + ": " + words + " " + place.where + " (" + code + ")";
    }
    return "vgaview: " + place.name + " " + place.where + ": " + words + " (" + code + ")";
}
