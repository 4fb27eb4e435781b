#include "viewer/failure_report.h"

#include "viewer/viewer_machine.h"

namespace {
// Fixed, so that a report names the same place in every run and on every build.
const char TestPointLocations[5][10] = {
    "0001:0040", // AfterOpen
    "0001:0058", // AfterHeaderRead
    "0001:0083", // AfterLowerRowRead
    "0001:00B6", // AfterUpperRowRead
    "0001:00D2", // AfterClose
};
const char ReportStart[] = "Runtime error ";
const char ReportMiddle[] = " at ";
} // namespace

void WriteFailureReport(uint16_t code, TestPoint point) {
    char line[sizeof ReportStart - 1 + 3 + sizeof ReportMiddle - 1 + 9 + 3];
    uint16_t length = 0;
    for (const char *c = ReportStart; *c != 0; c++) {
        line[length++] = *c;
    }
    line[length++] = static_cast<char>('0' + code / 100 % 10);
    line[length++] = static_cast<char>('0' + code / 10 % 10);
    line[length++] = static_cast<char>('0' + code % 10);
    for (const char *c = ReportMiddle; *c != 0; c++) {
        line[length++] = *c;
    }
    for (const char *c = TestPointLocations[point]; *c != 0; c++) {
        line[length++] = *c;
    }
    line[length++] = '.';
    line[length++] = '\r';
    line[length++] = '\n';
    DosWriteStandardOutput(line, length);
}
