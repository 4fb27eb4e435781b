/*
 * Turns the argument vector into one CommandLine value and holds the help and version texts.
 * ReadCommandLine walks argv with getopt_long, one option or operand a turn, then fills in the
 * default picture and checks --save-tga against the rest. A mistake is not printed here: it comes
 * back as the Refuse action with a line of text, worded by Refusal for what getopt_long itself
 * turns down. The walk uses getopt's global variables, so two readings must not run at once. The
 * values kept are pointers into argv or the environment, which must outlive the result.
 */
#include "desktop/command_line.h"

#include <getopt.h>
#include <stdlib.h>

#include <algorithm>

#include "desktop/quoted_name.h"

// A const is local to its file by default; the extern declaration in the header makes this one
// visible to others.
const char DefaultPictureVariable[] = "VGAVIEW_DEFAULT_PICTURE";

namespace {
// The last column is what getopt_long returns and the switch in ReadCommandLine tests. A, S and F
// are missing from its short options, so -A is refused while --as-is works. getopt_long also takes
// a unique beginning of a name: --s=x is --save-tga=x as long as no other name starts with s. The
// row of nulls ends the table.
const option LongOptions[] = {
    {"display", required_argument, nullptr, 'd'},
    {"capture", required_argument, nullptr, 'c'},
    {"terminal", required_argument, nullptr, 't'},
    {"as-is", no_argument, nullptr, 'A'},
    {"save-tga", required_argument, nullptr, 'S'},
    {"help", no_argument, nullptr, 'h'},
    {"fit", required_argument, nullptr, 'F'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// What getopt_long refused, in words, from the argument as the person wrote it.
std::string Refusal(int option, const char *written) {
    const std::string argument = written != nullptr ? written : "";
    if (argument.compare(0, 2, "--") != 0) {
        // Short options can share an argument, so the letter comes from optopt: for -hx it names
        // -x, not the whole argument.
        const std::string letter = QuotedNameAlways(std::string("-") + char(optopt));
        return option == ':' ? "option " + letter + " needs a value" : "unknown option " + letter;
    }
    // Without a '=' find gives npos, and substr then keeps the whole argument.
    const std::string name = QuotedNameAlways(argument.substr(0, argument.find('=')));
    if (option == ':') {
        return "option " + name + " needs a value";
    }
    // For a value given to an option that takes none, getopt_long sets optopt to that option's
    // letter: --help=1 leaves 'h'. For a name it does not know, optopt is 0.
    return optopt != 0 ? "option " + name + " takes no value" : "unknown option " + name;
}
} // namespace

CommandLine ReadCommandLine(int argc, char **argv) {
    CommandLine line;
    opterr = 0; // the messages are ours, on one line
    optind = 1;
    // "+": getopt_long stops at each operand, so the argument it looks at is
    // always argv[optind] as it was; options may still follow the picture.
    const char shortOptions[] = "+:d:c:t:hV"; // ':' tells a missing value apart
    bool optionsEnded = false;
    while (optind < argc) {
        // getopt_long moves optind on, past a value too, so the place is kept to tell "--" from an
        // operand and to find the refused argument.
        const int before = optind;
        // Once "--" has been met getopt_long is not called again, as it would take a later -x for
        // an option.
        const int option =
            optionsEnded ? -1 : getopt_long(argc, argv, shortOptions, LongOptions, nullptr);
        switch (option) {
        case -1:
            if (optind > before) {
                optionsEnded = true; // "--": all that follows is operands
                // Goes back to the loop's test, because "--" may have been the last argument and
                // argv[optind] is then null.
                continue;
            }
            // The walk goes on after this refusal, so a wrong option further on replaces its text.
            if (std::string(argv[optind]) == "-" && line.action != CommandAction::Refuse &&
                std::find_if(line.pictures.begin(), line.pictures.end(), [](const char *each) {
                    return std::string(each) == "-";
                }) != line.pictures.end()) {
                line.action = CommandAction::Refuse; // read to its end the first time
                line.refusal = "'-' (standard input) can be given once";
            }
            // getopt_long does not step over an operand, so optind is moved here; without that the
            // loop would not end.
            line.pictures.push_back(argv[optind++]);
            break;
        case 'd':
            // An option given twice keeps its last value.
            line.display = optarg;
            break;
        case 'c':
            line.capture = optarg;
            break;
        case 't':
            line.terminal = optarg;
            break;
        case 'A':
            line.asIs = true;
            break;
        case 'S':
            line.saveTga = optarg;
            break;
        case 'F':
            // Compared in full and with case: "Cover" is refused. The default argument of --fit is
            // never needed here, as the table requires a value and optarg is set.
            if (std::string(optarg) == "cover" || std::string(optarg) == "contain") {
                line.fit = std::string(optarg) == "cover" ? PictureFit::Cover : PictureFit::Contain;
            } else {
                line.action = CommandAction::Refuse;
                line.refusal =
                    std::string("--fit=") + optarg + " is not a fit (use: cover or contain)";
                return line;
            }
            break;
        case 'h':
            // The first of --help and --version wins, and neither undoes a refusal. A refusal
            // further on does replace them: -h --fit=x is refused.
            line.action = line.action == CommandAction::Run ? CommandAction::Help : line.action;
            break;
        case 'V':
            line.action = line.action == CommandAction::Run ? CommandAction::Version : line.action;
            break;
        default:
            line.action = CommandAction::Refuse;
            line.refusal = Refusal(option, argv[before]);
            return line;
        }
    }
    // For a script that shows a picture of its own when none is named
    // (scripts/run: the sample), with vgaview's own reading of the line.
    const char *fallback = getenv(DefaultPictureVariable);
    // Comes before the --save-tga checks so that the default picture counts as the one to convert.
    // A variable set to nothing is treated as unset.
    if (line.pictures.empty() && fallback != nullptr && *fallback != 0) {
        line.pictures.push_back(fallback);
    }
    // Help, version and an earlier refusal skip these checks, so --help still works beside a
    // --save-tga that lacks its picture.
    if (line.action == CommandAction::Run && line.saveTga != nullptr) {
        if (line.asIs) {
            line.action = CommandAction::Refuse;
            line.refusal = "'--save-tga' converts: it cannot be given with '--as-is'";
        } else if (line.pictures.empty()) {
            line.action = CommandAction::Refuse;
            line.refusal = "'--save-tga' needs a PICTURE to convert";
        } else if (line.pictures.size() > 1) {
            line.action = CommandAction::Refuse;
            line.refusal =
                "'--save-tga' writes one picture: " + QuotedNameAlways(line.pictures[1]) +
                " is a second";
        }
    }
    // With no operand and no default, picture is null and pictures stays empty: a loop over
    // pictures alone would run nothing.
    line.picture = line.pictures.empty() ? nullptr : line.pictures[0];
    return line;
}

// The displays each host has: Windows has no terminal view.
#ifdef _WIN32
#define DisplayOptions                                                                             \
    "  -d, --display=DISPLAY  window or none (default: a window where one opens;\n"                \
    "                         overrides VGAVIEW_DISPLAY); there is no terminal view\n"             \
    "                         on Windows, and -t, --terminal has nothing to set\n"
#define TerminalKeys                                                                               \
    "In the console, Ctrl+Break\nis the break key and Ctrl+C the interruption (status 255).\n"
#else
// A macro and not a constant, because UsageText joins it to the literals around it at compile
// time; it has to end in a newline.
#define DisplayOptions                                                                             \
    "  -d, --display=DISPLAY  window, terminal or none (default: the first usable;\n"              \
    "                         overrides VGAVIEW_DISPLAY)\n"                                        \
    "  -t, --terminal=MODE    how the terminal view draws: kitty, sixel, blocks,\n"                \
    "                         spaces, or auto (default: the best the terminal\n"                   \
    "                         answers it has, in that order; overrides\n"                          \
    "                         VGAVIEW_TERMINAL)\n"
// Continues a line of the help text already 44 characters long, hence the newline in its middle.
#define TerminalKeys                                                                               \
    "In the terminal view, Ctrl-\\\nis the break key and Ctrl-C the interruption (status 255).\n"
#endif

// The numbers and defaults in this text are written by hand: a change to exit_statuses.h, to the
// options or to CommandLine's defaults has to be repeated here.
std::string UsageText() {
    return "Usage: vgaview [OPTION]... [PICTURE]...\n"
           "Show a 320 x 200, 24-bit TGA picture as the DOS program VGAVIEW.COM does,\n"
           "on an emulated PC with a VGA: the upper 99 rows brighter, until a key.\n"
           "\n"
           "PICTURE is the file the program opens as train.tga, or a folder to be its\n"
           "current folder; without it, train.tga in the current folder. With -, the\n"
           "picture is standard input (a pipe or a file, not a terminal), read to its\n"
           "end before the run. A PNG, JPEG, GIF or WebP (told by its content; of an\n"
           "animation, the first frame), or a whole TGA of another layout than the\n"
           "program's, is given as the TGA ImageMagick's line in the README makes, as\n"
           "it is seen on the 4:3 screen: its 4:3 middle squeezed to 320 x 200, turned\n"
           "upright (a picture of 320 x 200 or 640 x 400 as the mode's own).\n"
           "With several pictures the program runs once for each, in turn, in the same\n"
           "display, until one ends with a status other than 0; one that cannot be\n"
           "decoded is skipped. Their captures go into DIR/1, DIR/2, ... by place.\n"
           "\n" DisplayOptions
           "  -c, --capture=DIR      write wait.png, exit.png or text.txt and screenshots\n"
           "                         into DIR (overrides VGAVIEW_CAPTURE)\n"
           "      --as-is            give a picture unconverted, as any other file\n"
           "      --save-tga=FILE    write the converted PICTURE (one only) to FILE, the\n"
           "                         train.tga for VGAVIEW.COM on a real PC, and end;\n"
           "                         - is standard output (not a terminal)\n"
           "      --fit=FIT          cover (default): the screen filled, the picture's\n"
           "                         edges cut; contain: the whole picture, black bars\n"
           "                         beside or above and below it\n"
           "  -h, --help             show this help and end\n"
           "  -V, --version          show the version and end\n"
           "\n"
           "Keys: any key ends the program's key wait. In the window, Ctrl+Pause is the\n"
           "break key (the program ends with ^C, status 255), Alt+Enter full screen,\n"
           "Ctrl+F5 a screenshot into DIR or the current folder, a click Enter;\n"
           "closing it ends the key wait as a key does. " TerminalKeys "\n"
           "Exit status: 0 when the picture was shown and a key pressed; the DOS error\n"
           "code when a file operation failed (2 not found, 3 path not found, 4 no free\n"
           "handle, 5 access denied, 100 the file ended early, 150 + n device error n);\n"
           "255 after the break key or an interruption; 1 for a wrong command line or\n"
           "setting, or a picture that cannot be decoded, before the program starts\n"
           "(with several pictures: one was skipped, the others ended with 0);\n"
           "73 when the program ended with 0 but a capture could not be written.\n"
           "\n"
           "See vgaview(1).\n";
}

// VGAVIEW_VERSION has to be a string literal for the three pieces to join.
std::string VersionText() {
    return "vgaview " VGAVIEW_VERSION "\n";
}
