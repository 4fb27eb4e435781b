// VGAVIEW.COM on a processor older than a 386, which DOSBox cannot be: its
// start-up code reads FLAGS twice (PUSHF, POP AX), as DOS left them and after
// flipping bits 12 to 14. Each read is replaced in a copy of the program by
// MOV AH, n, as long, with the bits an 8086 (12 to 15 always set) or a 286 in
// real mode (always clear) gives; the rest of the file is as built. A third
// copy gives bits that did change, as a 386 does, and must run as usual.
// Every copy runs through SCREENRG.COM in one DOSBox run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dosbox_run.h"
#include "picture_fixtures.h"
#include "viewer/viewer_machine.h"

namespace {
struct ProcessorCase {
    const char *name;   // the copy's DOS name: 8 characters at most
    uint8_t firstRead;  // AH for the flags as DOS left them
    uint8_t secondRead; // AH after bits 12 to 14 were flipped
    int expectedStatus;
    const char *expectedOutput;
};

void PrintTo(const ProcessorCase &processorCase, std::ostream *out) {
    *out << processorCase.name;
}

const char OlderProcessorLine[] = "This program needs a 386 or later processor.\r\n";
// Bit 9 (IF) stays set, bits 8 (TF) and 10 (DF) clear, as DOS leaves them.
const ProcessorCase Cases[] = {
    {"I8086", 0xF2, 0xF2, 99, OlderProcessorLine},
    {"I286", 0x02, 0x02, 99, OlderProcessorLine},
    {"I386", 0x02, 0x72, 0, ""},
};

// PUSHF, POP AX, then what follows each read in the start-up code.
const std::vector<uint8_t> FirstRead = {0x9C, 0x58, 0x89, 0xC3};  // MOV BX, AX
const std::vector<uint8_t> SecondRead = {0x9C, 0x58, 0x53, 0x9D}; // PUSH BX, POPF
const uint8_t MovAh = 0xB4;
// The start-up code is the file's first bytes.
const size_t StartUpBytes = 64;
const int DosBoxSeconds = 60;
const size_t EndFacts = 8; // END.BIN's facts before the screen (screen_rig.cpp)

// Where pattern starts in the start-up code; fails the test unless it is there once.
size_t FindOnce(const std::vector<uint8_t> &program, const std::vector<uint8_t> &pattern) {
    const auto end = program.begin() + static_cast<std::ptrdiff_t>(StartUpBytes);
    const auto at = std::search(program.begin(), end, pattern.begin(), pattern.end());
    EXPECT_NE(at, end) << "the flags read is not in the start-up code";
    EXPECT_EQ(std::search(at + 1, end, pattern.begin(), pattern.end()), end)
        << "the flags read is in the start-up code twice";
    return static_cast<size_t>(at - program.begin());
}

std::vector<uint8_t> WithFlagsReads(std::vector<uint8_t> program, uint8_t firstRead,
                                    uint8_t secondRead) {
    const size_t first = FindOnce(program, FirstRead);
    const size_t second = FindOnce(program, SecondRead);
    program[first] = MovAh;
    program[first + 1] = firstRead;
    program[second] = MovAh;
    program[second + 1] = secondRead;
    return program;
}

class OlderProcessorTest : public testing::TestWithParam<ProcessorCase> {
  protected:
    static std::string Base;
    static int DosBoxStatus;

    static std::string CaseFolder(const ProcessorCase &processorCase) {
        return Base + "/c/" + processorCase.name;
    }

    static void SetUpTestSuite() {
        Base = MakeTemporaryFolder();
        std::filesystem::create_directory(Base + "/c");
        std::filesystem::copy_file(SCREEN_RIG_COM, Base + "/c/SCREENRG.COM");
        const std::vector<uint8_t> program = ReadBytes(VGAVIEW_COM);
        std::string batch;
        for (const ProcessorCase &processorCase : Cases) {
            const std::string name = processorCase.name;
            WriteBytes(Base + "/c/" + name + ".COM",
                       WithFlagsReads(program, processorCase.firstRead, processorCase.secondRead));
            std::filesystem::create_directory(CaseFolder(processorCase));
            OpenToEveryone(CaseFolder(processorCase));
            WriteBytes(CaseFolder(processorCase) + "/train.tga", ReadBytes(SAMPLE_PICTURE));
            OpenToEveryone(CaseFolder(processorCase) + "/train.tga"); // opened read and write
            batch += "cd \\" + name + "\r\nC:\\SCREENRG.COM P" + name + " > OUT.TXT\r\n";
        }
        batch += "echo done> C:\\DONE.TXT\r\nexit\r\n";
        WriteBytes(Base + "/c/RUN.BAT", {batch.begin(), batch.end()});
        DosBoxStatus = RunDosBoxBatch(Base, DosBoxSeconds);
    }

    static void TearDownTestSuite() {
        if (!testing::Test::HasFailure()) {
            RemoveTree(Base);
        }
    }
};

std::string OlderProcessorTest::Base;
int OlderProcessorTest::DosBoxStatus;

TEST_P(OlderProcessorTest, WritesOneLineAndEndsBeforeAnythingElse) {
    const ProcessorCase &processorCase = GetParam();
    ASSERT_EQ(DosBoxStatus, 0) << "DOSBox did not end in time; see " << Base << "/dosbox.log";
    ASSERT_TRUE(std::filesystem::exists(Base + "/c/DONE.TXT")) << "the DOSBox batch did not finish";
    const std::string folder = CaseFolder(processorCase);
    ASSERT_TRUE(std::filesystem::exists(folder + "/END.BIN")) << "the rig saved no end";
    const std::vector<uint8_t> end = ReadBytes(folder + "/END.BIN");
    ASSERT_GE(end.size(), EndFacts);
    ASSERT_EQ(end[4], 0) << "EXEC failed with " << int{end[4]};

    EXPECT_EQ(end[0], processorCase.expectedStatus);
    EXPECT_EQ(end[1], 0) << "DOS termination type: ended other than by INT 21h 4Ch";
    const std::vector<uint8_t> output = ReadBytes(folder + "/OUT.TXT");
    EXPECT_EQ(std::string(output.begin(), output.end()), processorCase.expectedOutput);
    EXPECT_EQ(end[3], 1) << "the INT 1Bh vector is not as before";
    EXPECT_EQ(end[6], 1) << "the break key after the end ran the program's freed memory";
    EXPECT_EQ(end[7], 1) << "the next program's own break handler did not get the break key";
    const bool older = processorCase.expectedStatus != 0;
    // Mode 03h all along and no key wait: neither mode 13h nor the picture.
    EXPECT_EQ(end[2], TextMode80x25) << "ended in mode " << int{end[2]};
    EXPECT_EQ(std::filesystem::exists(folder + "/WAIT.BIN"), !older);
}

INSTANTIATE_TEST_SUITE_P(Cases, OlderProcessorTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<ProcessorCase> &param) {
                             return std::string(param.param.name);
                         });
} // namespace
