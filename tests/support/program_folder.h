// A fixture for tests of the built program: a fresh folder to run it in,
// with a capture folder inside, both removed after the test.
#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "picture_fixtures.h"

class ProgramFolder : public testing::Test {
  protected:
    void SetUp() override {
        folder = MakeTemporaryFolder();
        capture = folder + "/capture";
        mkdir(capture.c_str(), 0755);
    }
    void TearDown() override { RemoveTree(folder); }
    std::string folder, capture;
};
