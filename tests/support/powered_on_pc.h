// A fixture for tests of the emulated PC's parts in process: every test
// starts from a PC just powered on, whatever ran before it in the binary.
#pragma once

#include <gtest/gtest.h>

#include "pc/power_on.h"

class PoweredOnPc : public testing::Test {
  protected:
    void SetUp() override { PowerOnPc(); }
};
