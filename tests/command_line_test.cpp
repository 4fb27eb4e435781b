// vgaview's command line, end to end: its options and their errors, the
// picture argument, and the lines it writes for a person at a terminal.
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "indexed_png.h"
#include "pc/hardware/vga_memory.h"
#include "picture_fixtures.h"
#include "png_fixtures.h"
#include "program_folder.h"
#include "program_process.h"

namespace {
const std::string Vgaview = VGAVIEW_PROGRAM;
const std::string Usage = "Usage: vgaview [OPTION]... [PICTURE]...\n";
const std::string TryHelp = "Try 'vgaview --help' for more information.\n";
const std::string MissingReport = "Runtime error 002 at 0001:0040.\r\n";

class CommandLine : public ProgramFolder {
  protected:
    // Runs vgaview in folder with arguments, no display and no input.
    int Run(const std::vector<std::string> &arguments,
            const std::vector<std::string> &environment = {}) {
        std::vector<std::string> settings = {"DISPLAY=", "WAYLAND_DISPLAY="};
        settings.insert(settings.end(), environment.begin(), environment.end());
        ProgramProcess run = StartProgram(Vgaview, folder, settings, false, false, arguments);
        const int status = WaitForProgram(&run, 20);
        output = ReadText(run.outputPath);
        error = ReadText(run.errorPath);
        return status;
    }
    // The lower band's display-memory byte at the key wait, or -1.
    int ShownIndex() {
        IndexedPng png;
        if (!ReadIndexedPng(capture + "/wait.png", &png) ||
            png.pixels.size() != VisibleDisplayBytes) {
            return -1;
        }
        return png.pixels[(DisplayHeight - 1) * DisplayWidth];
    }
    std::string output, error;
};

TEST_F(CommandLine, OptionsAndTheirErrors) {
    WriteBytes(folder + "/train.tga", PlainPicture(50));
    const std::string c = "--capture=" + folder + "/capture";
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        int status;
        std::string output; // exactly, or its start for --help
        std::string error;  // exactly
        bool started;       // the program ran: wait.png is there
    } cases[] = {
        {{"--help"}, {}, 0, Usage, "", false},
        {{"-h"}, {}, 0, Usage, "", false},
        {{"--version"}, {}, 0, "vgaview " VGAVIEW_VERSION "\n", "", false},
        {{"-V", "unread.tga", "other.tga"}, {}, 0, "vgaview " VGAVIEW_VERSION "\n", "", false},
        {{"--bogus"}, {}, 1, "", "vgaview: unknown option '--bogus'\n" + TryHelp, false},
        {{"-x", "--help"}, {}, 1, "", "vgaview: unknown option '-x'\n" + TryHelp, false},
        {{"--display"}, {}, 1, "", "vgaview: option '--display' needs a value\n" + TryHelp, false},
        {{"-c"}, {}, 1, "", "vgaview: option '-c' needs a value\n" + TryHelp, false},
        {{"--help=yes"}, {}, 1, "", "vgaview: option '--help' takes no value\n" + TryHelp, false},
        {{"a.tga", "-", "b.tga", "-"},
         {},
         1,
         "",
         "vgaview: '-' (standard input) can be given once\n" + TryHelp,
         false},
        {{"--save-tga=out.tga", "a.tga", "b.tga"},
         {},
         1,
         "",
         "vgaview: '--save-tga' writes one picture: 'b.tga' is a second\n" + TryHelp,
         false},
        {{"--fit=whole", "a.png"},
         {},
         1,
         "",
         "vgaview: --fit=whole is not a fit (use: cover or contain)\n" + TryHelp,
         false},
        {{"--fit"}, {}, 1, "", "vgaview: option '--fit' needs a value\n" + TryHelp, false},
        {{"--display=vga"},
         {},
         1,
         "",
         "vgaview: --display=vga is not a display (use: window, terminal or none)\n",
         false},
        {{"--terminal=ascii"},
         {},
         1,
         "",
         "vgaview: --terminal=ascii is not a terminal mode (use: auto, kitty, sixel, blocks or "
         "spaces)\n",
         false},
        {{"-d", "none", c},
         {"VGAVIEW_TERMINAL=png"},
         1,
         "",
         "vgaview: VGAVIEW_TERMINAL=png is not a terminal mode (use: auto, kitty, sixel, blocks "
         "or spaces)\n",
         false},
        {{"-d", "window", c},
         {},
         1,
         "",
         "vgaview: --display=window: no window can be opened: no graphical display (DISPLAY "
         "and WAYLAND_DISPLAY are unset)\n",
         false},
        {{"--capture=" + folder + "/none"},
         {"VGAVIEW_DISPLAY=none"},
         1,
         "",
         "vgaview: --capture=" + folder + "/none: No such file or directory\n",
         false},
        // The option wins over the variable, even a variable that cannot be used.
        {{"-d", "none", c}, {"VGAVIEW_DISPLAY=vga"}, 0, "", "", true},
        {{"--display=none", c},
         {"VGAVIEW_DISPLAY=window", "VGAVIEW_CAPTURE=/nowhere"},
         0,
         "",
         "",
         true},
        {{c, "--", "train.tga"}, {"VGAVIEW_DISPLAY=none"}, 0, "", "", true},
        // A script's picture for when none is named, and only then.
        {{c},
         {"VGAVIEW_DISPLAY=none", "VGAVIEW_DEFAULT_PICTURE=" + folder + "/none.tga"},
         2,
         MissingReport,
         "",
         false},
        {{c, "train.tga"},
         {"VGAVIEW_DISPLAY=none", "VGAVIEW_DEFAULT_PICTURE=" + folder + "/none.tga"},
         0,
         "",
         "",
         true},
        // Nothing to show the screen and none asked for: said, though no one is at a terminal.
        {{c},
         {},
         0,
         "",
         "vgaview: no display to show the picture on (no graphical display; the terminal: "
         "standard output is not a terminal): running without one\n",
         true},
        {{"train.tga", "-dnone", c}, {}, 0, "", "", true}, // options after the picture
    };
    for (const auto &test : cases) {
        std::string name;
        for (const std::string &argument : test.arguments) {
            name += argument + " ";
        }
        SCOPED_TRACE(name);
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        EXPECT_EQ(Run(test.arguments, test.environment), test.status);
        EXPECT_EQ(output.substr(0, test.output.size()), test.output);
        if (test.output != Usage) {
            EXPECT_EQ(output, test.output);
        }
        EXPECT_EQ(error, test.error);
        EXPECT_EQ(access((capture + "/wait.png").c_str(), F_OK) == 0, test.started);
    }
}

TEST_F(CommandLine, HelpNamesEveryOptionAndTheKeys) {
    ASSERT_EQ(Run({"--help"}), 0);
    for (const char *option :
         {"-d, --display=", "-c, --capture=", "--as-is", "--save-tga=FILE", "--fit=FIT",
          "-h, --help", "-V, --version", "VGAVIEW_DISPLAY", "VGAVIEW_CAPTURE", "Ctrl+Pause",
          "Alt+Enter", "Ctrl+F5", "a click", "Ctrl-C"}) {
        EXPECT_NE(output.find(option), std::string::npos) << option;
    }
}

TEST_F(CommandLine, ThePictureArgument) {
    const std::string pictures = folder + "/pictures";
    mkdir(pictures.c_str(), 0755);
    WriteBytes(pictures + "/photo.tga", PlainPicture(50));  // lower band blue 50 >> 6 = 0
    WriteBytes(pictures + "/train.tga", PlainPicture(120)); // 120 >> 6 = 1
    const std::string upper = folder + "/upper";
    mkdir(upper.c_str(), 0755);
    WriteBytes(upper + "/TRAIN.TGA", PlainPicture(180)); // 2
    const std::string both = folder + "/both";
    mkdir(both.c_str(), 0755);
    WriteBytes(both + "/TRAIN.TGA", PlainPicture(180));
    WriteBytes(both + "/Train.tga", PlainPicture(50));
    WriteBytes(both + "/train.tga", PlainPicture(250)); // 3: the exact name wins
    const std::string mixed = folder + "/mixed";
    mkdir(mixed.c_str(), 0755);
    WriteBytes(mixed + "/Train.Tga", PlainPicture(120));
    const struct {
        std::string picture;
        int status;
        int index; // the lower band's byte at the key wait, -1 for none
    } cases[] = {
        {"pictures/photo.tga", 0, LowerBandIndex(50)},
        {pictures + "/photo.tga", 0, LowerBandIndex(50)},
        {"pictures", 0, LowerBandIndex(120)},
        {"pictures/", 0, LowerBandIndex(120)},
        {"upper", 0, LowerBandIndex(180)},
        {"both", 0, LowerBandIndex(250)},
        {"mixed", 0, LowerBandIndex(120)},
        {"pictures/missing.tga", 2, -1},
        {"nowhere/missing.tga", 2, -1},
        {"pictures/photo.tga/x", 3, -1}, // a file taken as a folder: the path is wrong
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.picture);
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        EXPECT_EQ(Run({"--display=none", "--capture=" + capture, test.picture}), test.status);
        EXPECT_EQ(ShownIndex(), test.index);
        EXPECT_EQ(output, test.status == 2   ? MissingReport
                          : test.status == 3 ? "Runtime error 003 at 0001:0040.\r\n"
                                             : "");
        EXPECT_EQ(error, ""); // standard error is no terminal: no line in words
    }
}

// "-": the picture is standard input, read to its end before the run; the
// key wait of a headless run then ends at the end of that input.
TEST_F(CommandLine, ThePictureFromStandardInput) {
    signal(SIGPIPE, SIG_IGN); // a vgaview that stops reading fails the case, not the test
    std::vector<uint8_t> shortPicture = PlainPicture(120);
    shortPicture.resize(PictureHeaderBytes + 960 * 10);
    const struct {
        std::vector<uint8_t> input;
        int status;
        int index;
        std::string output;
    } cases[] = {
        {PlainPicture(120), 0, LowerBandIndex(120), ""},
        {shortPicture, 100, -1, "Runtime error 100 at 0001:0083.\r\n"},
        {{}, 100, -1, "Runtime error 100 at 0001:0058.\r\n"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.input.size());
        RemoveTree(capture);
        mkdir(capture.c_str(), 0755);
        ProgramProcess run = StartProgram(Vgaview, folder, {"DISPLAY=", "WAYLAND_DISPLAY="}, true,
                                          false, {"--display=none", "--capture=" + capture, "-"});
        size_t written = 0;
        while (written < test.input.size()) {
            const ssize_t count =
                write(run.input, test.input.data() + written, test.input.size() - written);
            if (count <= 0) {
                break;
            }
            written += static_cast<size_t>(count);
        }
        EXPECT_EQ(written, test.input.size());
        close(run.input);
        EXPECT_EQ(WaitForProgram(&run, 20), test.status);
        EXPECT_EQ(ShownIndex(), test.index);
        EXPECT_EQ(ReadText(run.outputPath), test.output);
        EXPECT_EQ(ReadText(run.errorPath), "");
    }
}

// vgaview with standard input and standard error on a new terminal and
// standard output in a file; input is typed once text shows on the terminal.
struct TerminalRun {
    int status;
    std::string terminal, output;
};
// asNobody: as the user nobody when the test runs as root, so that file
// modes apply; it runs a copy in folder, which nobody must be able to reach.
TerminalRun RunAtTerminal(const std::string &folder, const std::vector<std::string> &arguments,
                          const std::string &waitFor, const std::string &typed,
                          bool asNobody = false) {
    const std::string outputPath = folder + "/.terminal-stdout";
    const bool dropping = asNobody && geteuid() == 0;
    const std::string program = dropping ? folder + "/.vgaview" : Vgaview;
    if (dropping) {
        std::filesystem::copy_file(Vgaview, program,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output < 0 || dup2(output, STDOUT_FILENO) < 0 || chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        const gid_t nobody = 65534;
        if (dropping &&
            (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(125);
        }
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("VGAVIEW_DISPLAY");
        unsetenv("VGAVIEW_CAPTURE");
        unsetenv("VGAVIEW_DEFAULT_PICTURE"); // a script's, not the test's
        setenv("TERM", "xterm-256color", 1);
        ExecProgram(program, arguments);
        _exit(127);
    }
    TerminalRun run = {-1, "", ""};
    bool typedYet = typed.empty();
    for (int tenths = 0; tenths < 200; tenths++) {
        pollfd ready = {master, POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            char bytes[512];
            const ssize_t got = read(master, bytes, sizeof bytes);
            if (got <= 0) {
                break; // every end of the terminal is closed: vgaview has ended
            }
            run.terminal.append(bytes, static_cast<size_t>(got));
        }
        if (!typedYet && run.terminal.find(waitFor) != std::string::npos) { // "" is found at once
            typedYet = true;
            EXPECT_EQ(write(master, typed.data(), typed.size()), ssize_t(typed.size()));
        }
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) != child) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    close(master);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadText(outputPath);
    unlink(outputPath.c_str());
    return run;
}

std::string Canonical(const std::string &path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

TEST_F(CommandLine, AFailureIsExplainedOnATerminalAndTheReportStaysAsItIs) {
    const std::string pics = folder + "/pics";
    mkdir(pics.c_str(), 0755);
    WriteBytes(folder + "/short.tga", PictureWithRows(120, 7));
    const struct {
        std::string picture, line;
        int status;
        std::string report;
    } cases[] = {
        {"pics", "vgaview: train.tga: not found in " + Canonical(pics) + " (DOS error 2)", 2,
         MissingReport},
        {"", "vgaview: train.tga: not found in " + Canonical(folder) + " (DOS error 2)", 2,
         MissingReport},
        {"short.tga",
         "vgaview: train.tga (" + Canonical(folder + "/short.tga") + "): too short (error 100)",
         100, "Runtime error 100 at 0001:00B6.\r\n"},
        {"gone.tga",
         "vgaview: train.tga (" + Canonical(folder) + "/gone.tga): not found (DOS error 2)", 2,
         MissingReport},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.picture);
        std::vector<std::string> arguments = {"--display=none"};
        if (!test.picture.empty()) {
            arguments.push_back(test.picture);
        }
        const TerminalRun run = RunAtTerminal(folder, arguments, "", "");
        EXPECT_EQ(run.status, test.status);
        EXPECT_EQ(run.output, test.report);
        EXPECT_EQ(run.terminal, test.line + "\r\n");
    }
}

// A picture the person names and may read is shown, read-only though it be,
// from a copy: DOS opens train.tga for reading and writing. The folder the
// program runs in keeps DOS's rule, a read-only train.tga there refused with
// 5, and the words say why and what to do. As a normal user: root opens any file.
TEST_F(CommandLine, AReadOnlyPictureNamedIsShownAndInTheFolderRefusedWithTheReason) {
    chmod(folder.c_str(), 0755);
    chmod(capture.c_str(), 0777);
    const std::string pics = folder + "/pics";
    mkdir(pics.c_str(), 0755);
    const std::vector<uint8_t> picture = PlainPicture(120);
    for (const std::string &path :
         {folder + "/ro.tga", pics + "/train.tga", folder + "/train.tga"}) {
        WriteBytes(path, picture);
        chmod(path.c_str(), 0444);
    }
    WriteBytes(folder + "/hidden.tga", picture);
    chmod((folder + "/hidden.tga").c_str(), 0);
    const std::string denied = "Runtime error 005 at 0001:0040.\r\n";
    const std::string readOnly = "train.tga can be read but not written, and DOS opens it for both";
    const struct {
        std::string picture; // "" for none: train.tga in the current folder
        int status;
        std::string report, line;
    } cases[] = {
        {"ro.tga", 0, "", ""},
        {folder + "/ro.tga", 0, "", ""},
        {"pics", 5, denied,
         "vgaview: train.tga: access denied in " + Canonical(pics) + " (DOS error 5): " + readOnly +
             "; name it to have it shown from a copy (vgaview " + Canonical(pics) +
             "/train.tga), or make it writable"},
        {"", 5, denied,
         "vgaview: train.tga: access denied in " + Canonical(folder) +
             " (DOS error 5): " + readOnly + "; name it to have it shown from a copy (vgaview " +
             Canonical(folder) + "/train.tga), or make it writable"},
        {"hidden.tga", 5, denied,
         "vgaview: train.tga (" + Canonical(folder) +
             "/hidden.tga): access denied (DOS error 5): hidden.tga can be neither read nor "
             "written"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.picture);
        std::vector<std::string> arguments = {"--display=none", "--capture=" + capture};
        if (!test.picture.empty()) {
            arguments.push_back(test.picture);
        }
        RemoveTree(capture);
        mkdir(capture.c_str(), 0777);
        chmod(capture.c_str(), 0777);
        ProgramProcess run =
            StartProgram(Vgaview, folder, {"DISPLAY=", "WAYLAND_DISPLAY="}, false, true, arguments);
        EXPECT_EQ(WaitForProgram(&run, 20), test.status);
        EXPECT_EQ(ShownIndex(), test.status == 0 ? LowerBandIndex(120) : -1);
        EXPECT_EQ(ReadText(run.outputPath), test.report);
        EXPECT_EQ(ReadText(run.errorPath), "");
        const TerminalRun atTerminal =
            RunAtTerminal(folder, arguments, "", test.status == 0 ? "\r" : "", true);
        EXPECT_EQ(atTerminal.status, test.status);
        EXPECT_EQ(atTerminal.output, test.report);
        EXPECT_EQ(atTerminal.terminal, test.status == 0 ? "\r\n" : test.line + "\r\n");
    }
    EXPECT_EQ(ReadBytes(folder + "/ro.tga"), picture);
}

// A name with control characters in it, in each message that writes a name:
// quoted as coreutils quotes it, its escape sequences written as $'\033'.
TEST_F(CommandLine, ANameWithAnEscapeSequenceReachesNoTerminalRaw) {
    const std::string evil = "evil\x1b[31mRED";
    const std::string quoted = "'evil'$'\\033''[31mRED"; // a quote left open, for a suffix
    const std::string inFolder = "'" + Canonical(folder) + "/evil'$'\\033''[31mRED"; // absolute
    WriteBytes(folder + "/" + evil + ".jpg", {0xff, 0xd8, 0xff, 0xd9});
    std::vector<uint8_t> odd = TestPicture();
    std::fill(odd.begin(), odd.begin() + PictureHeaderBytes, 0);
    odd[2] = 2; // true colour
    odd[12] = 640 & 255, odd[13] = 640 >> 8, odd[14] = 480 & 255, odd[15] = 480 >> 8;
    odd[16] = 32, odd[17] = 0x28;
    WriteBytes(folder + "/" + evil + ".tga", odd);
    WriteBytes(folder + "/train.tga", PlainPicture(50));
    const struct {
        std::vector<std::string> arguments;
        bool atTerminal; // the lines for a person at a terminal
        std::string error;
    } cases[] = {
        {{evil + ".jpg"},
         false,
         "vgaview: " + quoted +
             ".jpg': the JPEG cannot be decoded (JPEG datastream contains no image)\n"},
        {{"--save-tga=out.tga", evil + ".png"},
         false,
         "vgaview: " + quoted + ".png': No such file or directory\n"},
        {{"--capture=" + evil},
         false,
         "vgaview: --capture=" + quoted + "': No such file or directory\n"},
        {{"--display=" + evil},
         false,
         "vgaview: --display=" + quoted + "' is not a display (use: window, terminal or none)\n"},
        {{"--" + evil}, false, "vgaview: unknown option '--evil'$'\\033''[31mRED'\n" + TryHelp},
        {{evil + ".gif"},
         true,
         "vgaview: train.tga (" + inFolder + ".gif'): not found (DOS error 2)\r\n"},
        {{evil + ".tga"},
         true,
         "\r\nvgaview: " + quoted +
             ".tga': its TGA header says 640 x 480, 32-bit, top row first; the program reads "
             "only 320 x 200, 24-bit, uncompressed, bottom row first (vgaview converts a TGA of "
             "any layout when it is whole and not given --as-is)\r\n"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.error);
        std::vector<std::string> arguments = {"--display=none"};
        arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
        std::string said;
        if (test.atTerminal) {
            // Enter for the key wait; where the run fails, none, or its echo follows.
            const TerminalRun run =
                RunAtTerminal(folder, arguments, "", test.error[0] == '\r' ? "\r" : "");
            said = run.terminal;
        } else {
            Run(arguments);
            said = error;
        }
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << "raw";
        EXPECT_EQ(said, test.error);
    }
    // A vgaview whose folder has such a name, its window's module not beside
    // it: the loader's words name the module's path.
    const std::string copied = folder + "/" + evil + "/vgaview";
    mkdir((folder + "/" + evil).c_str(), 0755);
    std::filesystem::copy_file(Vgaview, copied);
    ProgramProcess run = StartProgram(copied, folder, {"DISPLAY=:99999", "WAYLAND_DISPLAY="}, false,
                                      false, {"--display=window"});
    EXPECT_EQ(WaitForProgram(&run, 20), 1);
    const std::string said = ReadText(run.errorPath);
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << "raw: " << said;
    EXPECT_NE(said.find(": " + inFolder + "/"), std::string::npos) << said;
}

// "-" with --save-tga: the picture from standard input, the TGA to standard
// output, each the same bytes as from and to a file.
TEST_F(CommandLine, SaveTgaFromAndToStandardStreams) {
    signal(SIGPIPE, SIG_IGN);
    PngFixture png;
    png.width = 64, png.height = 40;
    for (uint32_t at = 0; at < png.width * png.height; at++) {
        for (uint32_t channel = 0; channel < 3; channel++) {
            png.samples.push_back(static_cast<uint8_t>(at * (channel + 1) * 7));
        }
    }
    WritePngFixture(folder + "/photo.png", png);
    ASSERT_EQ(Run({"--save-tga=made.tga", "photo.png"}), 0) << error;
    const std::vector<uint8_t> made = ReadBytes(folder + "/made.tga");
    ASSERT_FALSE(made.empty());
    const std::vector<uint8_t> photo = ReadBytes(folder + "/photo.png");
    const struct {
        std::vector<std::string> arguments;
        bool piped;      // the PNG on standard input
        const char *out; // the file the TGA is in, null for standard output
    } cases[] = {
        {{"--save-tga=out.tga", "-"}, true, "out.tga"},
        {{"--save-tga=-", "photo.png"}, false, nullptr},
        {{"--save-tga=-", "-"}, true, nullptr},
        {{"-", "--save-tga", "-"}, true, nullptr},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.arguments[0] + " " + test.arguments[1]);
        unlink((folder + "/out.tga").c_str());
        ProgramProcess run = StartProgram(Vgaview, folder, {"DISPLAY=", "WAYLAND_DISPLAY="},
                                          test.piped, false, test.arguments);
        if (test.piped) {
            EXPECT_EQ(write(run.input, photo.data(), photo.size()), ssize_t(photo.size()));
            close(run.input);
            run.input = -1;
        }
        EXPECT_EQ(WaitForProgram(&run, 20), 0);
        EXPECT_EQ(ReadText(run.errorPath), "");
        const std::vector<uint8_t> written = ReadBytes(run.outputPath);
        EXPECT_NE(access((folder + "/-").c_str(), F_OK), 0) << "a file named -";
        if (test.out != nullptr) {
            EXPECT_TRUE(written.empty());
            EXPECT_EQ(ReadBytes(folder + "/" + test.out), made);
        } else {
            EXPECT_EQ(written, made);
        }
    }
}

// A TGA whose header is not the program's layout but that is cut short (its
// 640 x 480 would need 1,228,800 bytes) is shown as it is, and a person at a
// terminal is told what the header says.
TEST_F(CommandLine, ATgaHeaderNotInTheProgramsLayoutIsToldOnATerminal) {
    std::vector<uint8_t> odd = TestPicture();
    std::fill(odd.begin(), odd.begin() + PictureHeaderBytes, 0);
    odd[2] = 2; // true colour
    odd[12] = 640 & 255, odd[13] = 640 >> 8, odd[14] = 480 & 255, odd[15] = 480 >> 8;
    odd[16] = 32, odd[17] = 0x28;
    WriteBytes(folder + "/odd.tga", odd);
    WriteBytes(folder + "/train.tga", ReadBytes(SAMPLE_PICTURE));
    // The Enter typed is echoed first.
    const TerminalRun run = RunAtTerminal(folder, {"--display=none", "odd.tga"}, "", "\r");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.terminal,
              "\r\nvgaview: odd.tga: its TGA header says 640 x 480, 32-bit, top row first; the "
              "program reads only 320 x 200, 24-bit, uncompressed, bottom row first (vgaview "
              "converts a TGA of any layout when it is whole and not given --as-is)\r\n");
    // The program's own layout: nothing to say; and nothing where no one reads it.
    EXPECT_EQ(RunAtTerminal(folder, {"--display=none"}, "", "\r").terminal, "\r\n");
    EXPECT_EQ(Run({"--display=none", "odd.tga"}), 0);
    EXPECT_EQ(error, "");
}

TEST_F(CommandLine, NoDisplayAtATerminalSaysEnterEndsTheWait) {
    WriteBytes(folder + "/train.tga", PlainPicture(50));
    const TerminalRun run = RunAtTerminal(folder, {}, "press Enter", "\r");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.terminal.find("vgaview: no display to show the picture on (no graphical "
                                "display; the terminal: standard output is not a terminal): "
                                "running without one, press Enter to end the key wait\r\n"),
              0u)
        << run.terminal;
    // Asked for by name, none is no fallback: nothing to say.
    const TerminalRun asked = RunAtTerminal(folder, {"--display=none"}, "", "\r");
    EXPECT_EQ(asked.status, 0);
    EXPECT_EQ(asked.terminal.find("no display"), std::string::npos) << asked.terminal;
}
} // namespace

namespace {
// vgaview in the terminal view at a pseudo-terminal of the test's own, 80 x 30.
struct PtyRun {
    pid_t child = -1;
    int master = -1;
    std::string shown; // what vgaview wrote
};

PtyRun StartAtPty(const std::string &folder, const std::vector<std::string> &arguments,
                  const char *tmux) {
    PtyRun run;
    winsize size = {};
    size.ws_row = 30;
    size.ws_col = 80;
    run.child = forkpty(&run.master, nullptr, nullptr, &size);
    if (run.child == 0) {
        if (chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        for (const char *name :
             {"DISPLAY", "WAYLAND_DISPLAY", "VGAVIEW_DISPLAY", "VGAVIEW_CAPTURE",
              "VGAVIEW_DEFAULT_PICTURE", "VGAVIEW_TERMINAL", "TMUX", "COLORTERM"}) {
            unsetenv(name);
        }
        if (tmux != nullptr) {
            setenv("TMUX", tmux, 1);
        }
        setenv("TERM", "xterm-256color", 1);
        ExecProgram(Vgaview, arguments);
        _exit(127);
    }
    return run;
}

// Reads what vgaview writes for this long, or until it has ended.
void ReadFor(PtyRun *run, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        pollfd ready = {run->master, POLLIN, 0};
        if (poll(&ready, 1, 10) > 0) {
            char bytes[4096];
            const ssize_t got = read(run->master, bytes, sizeof bytes);
            if (got <= 0) {
                return;
            }
            run->shown.append(bytes, static_cast<size_t>(got));
        }
    }
}

// Waits until `text` has been written, at most 10 s.
bool ReadUntil(PtyRun *run, const std::string &text, size_t from = 0) {
    for (int tries = 0; tries < 100 && run->shown.find(text, from) == std::string::npos; tries++) {
        ReadFor(run, 100);
    }
    return run->shown.find(text, from) != std::string::npos;
}

void Answer(PtyRun *run, const std::string &bytes) {
    EXPECT_EQ(write(run->master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

// Enter, then its status; -1 when it did not end.
int EndWithEnter(PtyRun *run) {
    Answer(run, "\r");
    ReadFor(run, 10000);
    // Its end of the terminal closes a moment before it has ended.
    int status = 0;
    bool ended = false;
    for (int tries = 0; tries < 500 && !ended; tries++) {
        ended = waitpid(run->child, &status, WNOHANG) == run->child;
        if (!ended) {
            usleep(10000);
        }
    }
    if (!ended) {
        kill(run->child, SIGKILL);
        waitpid(run->child, &status, 0);
    }
    close(run->master);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string DeviceAttributes = "\x1b[c"; // DA1, the asking's last question
const std::string KittyImage = "\x1b_Ga=T,";

// A terminal slower than the terminal view's wait for its answers (ssh from
// far away, a loaded machine): its replies, coming late, are not keys, and
// the key wait lasts until a key is typed. What they say counts once they
// are all in: the view, chosen by itself, goes over to kitty's pixels.
TEST_F(CommandLine, LateAnswersOfASlowTerminalAreNotKeys) {
    WriteBytes(folder + "/train.tga", PlainPicture(50));
    const struct {
        const char *mode;
        bool pixelsAfter;
    } cases[] = {{"--terminal=blocks", false}, {"--terminal=auto", true}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.mode);
        PtyRun run = StartAtPty(folder, {"--display=terminal", test.mode}, nullptr);
        EXPECT_TRUE(ReadUntil(&run, DeviceAttributes)) << "no DA1 asked";
        ReadFor(&run, 700); // past the view's wait
        // kitty's answers, as it gives them: the graphics query's, a cell's size, DA1.
        Answer(&run, "\x1b_Gi=31;OK\x1b\\\x1b[6;20;9t\x1b[?62;c");
        const size_t answered = run.shown.size();
        ReadFor(&run, 1000);
        EXPECT_EQ(waitpid(run.child, nullptr, WNOHANG), 0) << "the late reply ended the key wait";
        EXPECT_EQ(run.shown.find(KittyImage) != std::string::npos, test.pixelsAfter);
        EXPECT_EQ(run.shown.find(KittyImage), run.shown.find(KittyImage, answered))
            << "pixels before the answer";
        EXPECT_EQ(EndWithEnter(&run), 0);
    }
}

// "-" for a stream that is a terminal: refused at once, with one line,
// instead of waiting for binary input or writing binary output there.
TEST_F(CommandLine, AStandardStreamThatIsATerminalIsRefused) {
    WriteBytes(folder + "/train.tga", PlainPicture(50));
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"-"},
         "vgaview: -: standard input is a terminal: give the picture through a pipe or a "
         "redirection (vgaview - < photo.jpg)\r\n"},
        {{"train.tga", "-"}, // the second of several
         "vgaview: -: standard input is a terminal: give the picture through a pipe or a "
         "redirection (vgaview - < photo.jpg)\r\n"},
        {{"--save-tga=out.tga", "-"},
         "vgaview: -: standard input is a terminal: give the picture through a pipe or a "
         "redirection (vgaview - < photo.jpg)\r\n"},
        {{"--save-tga=-", "train.tga"},
         "vgaview: --save-tga=-: standard output is a terminal: send the TGA to a pipe or a file "
         "(vgaview --save-tga=- photo.jpg > train.tga)\r\n"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.arguments[0]);
        PtyRun run = StartAtPty(folder, test.arguments, nullptr);
        ReadFor(&run, 3000); // to its end: every end of the terminal closed
        // Its end of the terminal closes a moment before it has ended.
        int status = 0;
        bool ended = false;
        for (int tries = 0; tries < 100 && !ended; tries++) {
            ended = waitpid(run.child, &status, WNOHANG) == run.child;
            if (!ended) {
                usleep(10000);
            }
        }
        if (!ended) {
            kill(run.child, SIGKILL);
            waitpid(run.child, &status, 0);
        }
        close(run.master);
        EXPECT_TRUE(ended) << "it waited";
        EXPECT_EQ(ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
        EXPECT_EQ(run.shown, test.line);
    }
}

// tmux knows nothing of the image passed through it and may draw over it:
// once the screen is still, the whole image goes once more, and only then.
TEST_F(CommandLine, ThroughTmuxTheStillImageIsSentOnceMore) {
    WriteBytes(folder + "/train.tga", PlainPicture(50));
    PtyRun run = StartAtPty(folder, {"--display=terminal"}, "/tmp/tmux-0/default,1,0");
    ASSERT_TRUE(ReadUntil(&run, DeviceAttributes)) << "no DA1 asked";
    // tmux's own DA1 at once, then kitty's answers, passed back through it.
    Answer(&run, "\x1b[?1;2c\x1b_Gi=31;OK\x1b\\\x1b[6;20;9t\x1b[?62;c");
    ASSERT_TRUE(ReadUntil(&run, KittyImage)) << "no image";
    const size_t first = run.shown.find(KittyImage);
    ReadFor(&run, 1500);
    const size_t again = run.shown.find(KittyImage, first + 1);
    EXPECT_NE(again, std::string::npos) << "the image was not sent again";
    EXPECT_EQ(run.shown.find(KittyImage, again + 1), std::string::npos) << "sent more than twice";
    EXPECT_EQ(EndWithEnter(&run), 0);
}
} // namespace
