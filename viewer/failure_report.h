// The one-line report of a failed file operation, and where each can fail.
#pragma once

#include <stdint.h>

// The five places the run tests the file service's outcome.
enum TestPoint : uint8_t {
    AfterOpen,
    AfterHeaderRead,
    AfterLowerRowRead,
    AfterUpperRowRead,
    AfterClose,
};

// "Runtime error 002 at 0001:0040." CR LF on standard output.
void WriteFailureReport(uint16_t code, TestPoint point);
