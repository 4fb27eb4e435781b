// VGAVIEW.COM in DOSBox against vgaview on the emulated PC, case by case: the
// same screen at the key wait, the same screen at the end, the same bytes on
// standard output and the same exit status.
//
// Standard output is not redirected on either machine: it is the console,
// drawn on the screen from the top left. The end screens are the same byte
// for byte outside the cells that text was drawn in; inside them, the same
// characters in the same colour, each machine's in its own BIOS font.
//
// Every case runs in one DOSBox run (headless, bounded by a time-out), each
// in its own folder through SCREENRG.COM; the emulated PC then runs in the
// same folder. As root, both run as nobody, or a read-only file would open.
//
// Not here, because DOSBox cannot bring them about: a device error (150 + n
// through INT 24h; DOSBox's drives never call it) and a failed close.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/display_machine.h"
#include "dosbox_run.h"
#include "pc/bios/bios_font.h"
#include "pc/dos/console_device.h"
#include "picture_fixtures.h"
#include "screen_expectations.h"
#include "screen_files.h"
#include "viewer/viewer_machine.h"

namespace {
// AtReads: the break key, the system's interruption or both, at chosen reads.
enum class Event { None, AtReads, NoFreeHandle };

struct DosCase {
    const char *folder; // a DOS name: 8 characters at most
    std::vector<uint8_t> (*picture)();
    bool missing;
    bool readOnly;
    Event event;
    int eventRead;     // the break key before the nth read, from 1 (the header read); 0: none
    int interruptRead; // the system's interruption before the nth read; 0: none
    int expectedStatus;
};

void PrintTo(const DosCase &dosCase, std::ostream *out) {
    *out << dosCase.folder;
}

std::vector<uint8_t> SamplePicture() {
    return ReadBytes(SAMPLE_PICTURE);
}
std::vector<uint8_t> LongerPicture() {
    std::vector<uint8_t> picture = TestPicture();
    picture.insert(picture.end(), 3000, 0x5A);
    return picture;
}

// Rows k in the names: the header, k full rows and a partial one.
const DosCase Cases[] = {
    {"SAMPLE", SamplePicture, false, false, Event::None, 0, 0, 0},
    {"FULL", TestPicture, false, false, Event::None, 0, 0, 0},
    {"LONGER", LongerPicture, false, false, Event::None, 0, 0, 0},
    {"HEADER", [] { return PictureWithRows(0, 0); }, false, false, Event::None, 0, 0, 100},
    {"ROWS0", [] { return PictureWithRows(0, 500); }, false, false, Event::None, 0, 0, 100},
    {"ROWS1", [] { return PictureWithRows(1, 1); }, false, false, Event::None, 0, 0, 100},
    {"ROWS100", [] { return PictureWithRows(100, 959); }, false, false, Event::None, 0, 0, 100},
    {"ROWS101", [] { return PictureWithRows(101, 480); }, false, false, Event::None, 0, 0, 100},
    {"ROWS199", [] { return PictureWithRows(199, 700); }, false, false, Event::None, 0, 0, 100},
    {"ROWS199X", [] { return PictureWithRows(199, 0); }, false, false, Event::None, 0, 0, 100},
    {"SHORT17", [] { return PictureStart(17); }, false, false, Event::None, 0, 0, 100},
    {"EMPTY", [] { return PictureStart(0); }, false, false, Event::None, 0, 0, 100},
    {"MISSING", TestPicture, true, false, Event::None, 0, 0, 2},
    {"READONLY", TestPicture, false, true, Event::None, 0, 0, 5},
    {"NOHANDLE", TestPicture, false, false, Event::NoFreeHandle, 0, 0, 4},
    {"BRKHEAD", TestPicture, false, false, Event::AtReads, 1, 0, 255},
    {"BRKLOWER", TestPicture, false, false, Event::AtReads, 50, 0, 255},
    {"BRKUPPER", TestPicture, false, false, Event::AtReads, 150, 0, 255},
    {"BRKFAIL", [] { return PictureWithRows(100, 10); }, false, false, Event::AtReads, 50, 0, 255},
    {"INTR", TestPicture, false, false, Event::AtReads, 0, 60, 255},
    {"BRKINTR", TestPicture, false, false, Event::AtReads, 30, 120, 255},
};

const int DosBoxSeconds = 120;
// END.BIN's facts before the screen (screen_rig.cpp).
const size_t EndFacts = 8;
const int EmulatedPcSeconds = 30;
const size_t FontBytes = 256 * 8;
const int Glyph = 8;

bool Exists(const std::string &path) {
    return std::filesystem::exists(path);
}

std::string RigOptions(const DosCase &dosCase) {
    switch (dosCase.event) {
    case Event::AtReads:
        return " B" + std::to_string(dosCase.eventRead) +
               (dosCase.interruptRead != 0 ? " C" + std::to_string(dosCase.interruptRead) : "");
    case Event::NoFreeHandle:
        return " F";
    case Event::None:
        break;
    }
    return "";
}

std::string ReadBytesAsText(const std::string &path) {
    const std::vector<uint8_t> bytes = Exists(path) ? ReadBytes(path) : std::vector<uint8_t>();
    return {bytes.begin(), bytes.end()};
}

// The suite's folder, which everyone can reach, and the copies in it.
std::string SuiteFolder;
std::string VgaviewCopy() {
    return SuiteFolder + "/vgaview";
}
std::string EmulatedPcCaseCopy() {
    return SuiteFolder + "/emulated_pc_case";
}

std::string EmulatedPcCommand(const DosCase &dosCase) {
    switch (dosCase.event) {
    case Event::AtReads:
        return Quoted(EmulatedPcCaseCopy()) + " break-at-read " +
               std::to_string(dosCase.eventRead) +
               (dosCase.interruptRead != 0
                    ? " interrupt-at-read " + std::to_string(dosCase.interruptRead)
                    : "");
    case Event::NoFreeHandle:
        return Quoted(EmulatedPcCaseCopy()) + " no-free-handle";
    case Event::None:
        break;
    }
    return Quoted(VgaviewCopy());
}

std::string FirstDifference(const std::vector<uint8_t> &dos, const std::vector<uint8_t> &pc) {
    if (dos.size() != pc.size()) {
        return "sizes " + std::to_string(dos.size()) + " and " + std::to_string(pc.size());
    }
    for (size_t i = 0; i < dos.size(); i++) {
        if (dos[i] != pc[i]) {
            return "first at byte " + std::to_string(i) + ": DOS " + std::to_string(dos[i]) +
                   ", emulated PC " + std::to_string(pc[i]);
        }
    }
    return "none";
}

void ExpectSameScreen(const GraphicsScreen &dos, const GraphicsScreen &pc, const char *when) {
    EXPECT_TRUE(dos.pixels == pc.pixels)
        << "display memory " << when << ": " << FirstDifference(dos.pixels, pc.pixels);
    EXPECT_TRUE(dos.dac == pc.dac) << "DAC " << when << ": " << FirstDifference(dos.dac, pc.dac);
}

size_t PixelAt(const ReportCell &cell, int x, int y) {
    return static_cast<size_t>((cell.row * Glyph + y) * DisplayWidth + cell.column * Glyph + x);
}

// Empty when the cell holds its character's glyph of font (8 bytes a
// glyph) in the console's colour on entry 0.
std::string CellMismatch(const std::vector<uint8_t> &pixels, const ReportCell &cell,
                         const uint8_t *font) {
    const uint8_t *glyph = font + static_cast<uint8_t>(cell.character) * Glyph;
    for (int y = 0; y < Glyph; y++) {
        for (int x = 0; x < Glyph; x++) {
            const uint8_t expected = (glyph[y] & (0x80 >> x)) != 0 ? ConsoleColour : 0;
            if (pixels[PixelAt(cell, x, y)] != expected) {
                return "'" + std::string(1, cell.character) + "' at cell (" +
                       std::to_string(cell.column) + ", " + std::to_string(cell.row) +
                       "): pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(pixels[PixelAt(cell, x, y)]) + ", not " +
                       std::to_string(expected);
            }
        }
    }
    return "";
}

// The end screens with text over them: each cell the text was drawn in holds
// its glyph of that machine's font; every other pixel is the same on both.
void ExpectSameScreenUnderText(GraphicsScreen dos, GraphicsScreen pc, const std::string &text,
                               const std::vector<uint8_t> &dosFont) {
    ASSERT_EQ(dosFont.size(), FontBytes) << "DOSBox's font";
    for (const ReportCell &cell : ReportCells(text)) {
        EXPECT_EQ(CellMismatch(dos.pixels, cell, dosFont.data()), "") << "DOSBox's screen";
        EXPECT_EQ(CellMismatch(pc.pixels, cell, &BiosFont8x8[0][0]), "") << "emulated PC's screen";
        for (int y = 0; y < Glyph; y++) {
            for (int x = 0; x < Glyph; x++) {
                dos.pixels[PixelAt(cell, x, y)] = pc.pixels[PixelAt(cell, x, y)] = 0;
            }
        }
    }
    ExpectSameScreen(dos, pc, "at the end, outside the text's cells");
}

class DosDifferentialTest : public testing::TestWithParam<DosCase> {
  protected:
    static std::string Base;
    static int DosBoxStatus;

    static std::string CaseFolder(const DosCase &dosCase) { return Base + "/c/" + dosCase.folder; }

    // All the cases in one DOSBox run.
    static void SetUpTestSuite() {
        Base = MakeTemporaryFolder();
        SuiteFolder = Base;
        std::filesystem::create_directory(Base + "/c");
        std::filesystem::copy_file(VGAVIEW_COM, Base + "/c/VGAVIEW.COM");
        std::filesystem::copy_file(SCREEN_RIG_COM, Base + "/c/SCREENRG.COM");
        // As nobody, the programs run from copies here: nobody may not reach
        // the build tree (a checkout in a mode-700 folder).
        std::filesystem::copy_file(VGAVIEW_PROGRAM, VgaviewCopy());
        std::filesystem::copy_file(EMULATED_PC_CASE, EmulatedPcCaseCopy());
        std::string batch;
        for (const DosCase &dosCase : Cases) {
            const std::string folder = CaseFolder(dosCase);
            std::filesystem::create_directory(folder);
            OpenToEveryone(folder);
            if (!dosCase.missing) {
                WriteBytes(folder + "/train.tga", dosCase.picture());
                chmod((folder + "/train.tga").c_str(), dosCase.readOnly ? 0444 : 0666);
            }
            batch += std::string("cd \\") + dosCase.folder + "\r\nC:\\SCREENRG.COM" +
                     RigOptions(dosCase) + "\r\n";
        }
        batch += "echo done> C:\\DONE.TXT\r\nexit\r\n";
        WriteBytes(Base + "/c/RUN.BAT", {batch.begin(), batch.end()});
        DosBoxStatus = RunDosBoxBatch(Base, DosBoxSeconds);
    }

    static void TearDownTestSuite() { RemoveTree(Base); }
};

std::string DosDifferentialTest::Base;
int DosDifferentialTest::DosBoxStatus;

TEST_P(DosDifferentialTest, DosAndEmulatedPcShowTheSame) {
    const DosCase &dosCase = GetParam();
    ASSERT_EQ(DosBoxStatus, 0) << "DOSBox did not end in time:\n"
                               << ReadBytesAsText(Base + "/dosbox.log");
    ASSERT_TRUE(Exists(Base + "/c/DONE.TXT")) << "the DOSBox batch did not finish";

    // The emulated PC, in the same folder.
    const std::string folder = CaseFolder(GetParam());
    const std::string capture = folder + "/emulated";
    std::filesystem::create_directory(capture);
    OpenToEveryone(capture);
    const int pcStatus = RunShell(
        "cd " + Quoted(folder) + " && VGAVIEW_DISPLAY=none VGAVIEW_CAPTURE=" + Quoted(capture) +
        " timeout " + std::to_string(EmulatedPcSeconds) + " " + Unprivileged() +
        EmulatedPcCommand(dosCase) + " </dev/null >" + Quoted(capture + "/stdout.bin"));

    ASSERT_TRUE(Exists(folder + "/END.BIN")) << "the rig saved no end screen";
    const std::vector<uint8_t> end = ReadBytes(folder + "/END.BIN");
    ASSERT_GE(end.size(), EndFacts);
    const int dosStatus = end[0];
    EXPECT_EQ(end[1], 0) << "DOS termination type: the viewer ended other than by INT 21h 4Ch";
    EXPECT_EQ(end[3], 1) << "the INT 1Bh vector was not put back";
    ASSERT_EQ(end[4], 0) << "EXEC failed with " << int{end[4]};
    // The break key after the end, with the viewer's memory taken and filled
    // as the next program would: a vector left into it would run that program.
    ASSERT_EQ(end[5], 1) << "the rig found no free memory to fill";
    EXPECT_EQ(end[6], 1) << "the break key after the end ran the viewer's freed memory";
    EXPECT_EQ(end[7], 1) << "the next program's own break handler did not get the break key";

    EXPECT_EQ(dosStatus, pcStatus);
    EXPECT_EQ(dosStatus, dosCase.expectedStatus);
    const std::vector<uint8_t> output = ReadBytes(folder + "/STDOUT.BIN");
    EXPECT_EQ(output, ReadBytes(capture + "/stdout.bin")) << "standard output";

    ASSERT_EQ(Exists(folder + "/WAIT.BIN"), Exists(capture + "/wait.png"))
        << "one machine reached the key wait and the other did not";
    if (Exists(folder + "/WAIT.BIN")) {
        ExpectSameScreen(GraphicsScreenFromRig(ReadBytes(folder + "/WAIT.BIN"), 0),
                         ReadScreenPng(capture + "/wait.png"), "at the key wait");
    }

    const uint8_t mode = end[2];
    ASSERT_TRUE(mode == GraphicsMode320x200 || mode == TextMode80x25)
        << "ended in mode " << int{mode};
    ASSERT_EQ(mode == GraphicsMode320x200, Exists(capture + "/exit.png")) << "the end modes differ";
    if (mode == GraphicsMode320x200) {
        // The report through DOS's console, or "^C" through the BIOS after a break.
        const std::string text =
            std::string(output.begin(), output.end()) + (dosCase.eventRead != 0 ? "^C\r\n" : "");
        ExpectSameScreenUnderText(GraphicsScreenFromRig(end, EndFacts),
                                  ReadScreenPng(capture + "/exit.png"), text,
                                  ReadBytes(folder + "/FONT.BIN"));
    } else {
        const std::vector<uint8_t> pcText = ReadBytes(capture + "/text.txt");
        const std::string dosText = TextFromScreenBytes(end, EndFacts);
        EXPECT_EQ(dosText, std::string(pcText.begin(), pcText.end())) << "the text screen";
        EXPECT_EQ(dosText, dosCase.eventRead != 0 ? "^C\n" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DosDifferentialTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<DosCase> &param) {
                             return std::string(param.param.folder);
                         });
} // namespace
