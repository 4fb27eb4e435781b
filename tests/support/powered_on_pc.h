// A fixture for tests of the emulated PC's parts in process: every test
// starts from a PC just powered on, whatever ran before it in the binary.
#pragma once

#include <gtest/gtest.h>

#include "pc/bios/video_bios.h"
#include "pc/power_on.h"

class PoweredOnPc : public testing::Test {
  protected:
    void SetUp() override { PowerOnPc(); }
};

// Text written through the BIOS's teletype, white on black.
inline void Type(const char *text) {
    for (; *text != 0; text++) {
        BiosTeletype(*text, 0x0F);
    }
}
