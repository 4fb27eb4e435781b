// The terminal asked what it shows, with no X: a pseudo-terminal of the
// test's own answers as each terminal answered when asked for real (xterm,
// xterm as a VT340, mlterm, kitty, foot, tmux with and without passthrough,
// one that answers nothing); and the replies' parser on its own.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "linux/terminal/terminal_asking.h"
#include "linux/terminal/terminal_colours.h"
#include "linux/terminal/terminal_mode.h"
#include "linux/terminal/terminal_replies.h"

namespace {
// The fence, plain and as it comes out of tmux's passthrough.
const std::string Fence = "\x1b[c";
const std::string WrappedFence = "\x1b\x1b[c";

struct Answer {
    // An empty string is found at once, so its answer goes before anything has been asked.
    std::string after; // the answer goes once the questions up to this have come
    std::string reply;
    int delayMilliseconds;
};

struct AskingCase {
    const char *terminal;
    bool throughTmux;
    // Both are 0 where the kernel knows no size, and the cell size must then come from a reply.
    // With 804 x 604 it can be worked out: 804 / 80 is 10 and 604 / 30 is 20, remainders dropped.
    int xPixels; // the pixel size the kernel holds for the 80 x 30 terminal
    int yPixels;
    std::vector<Answer> answers;
    TerminalMode mode;
    int cellWidth;
    int cellHeight;
    int colourRegisters;
    ColourDepth coloursFromXterm; // what TERM=xterm's 8 colours become
    std::string keys;
    // The limit given to AskTerminal is 300 ms. A silent terminal must take at least 290, while an
    // upper bound of 100 shows that the asking ended on the last reply and did not run out the
    // time.
    int atLeastMilliseconds;
    int atMostMilliseconds;
};

const std::string XtermColours = "\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\"
                                 "\x1bP1$r0;48:2::1:2:3m\x1b\\";
// The cell size reply gives height before width, so 6;20;9 is a cell 9 wide and 20 high. The
// device attributes reply, ending in c, comes last because it answers the fence.
const std::string KittyReplies = "\x1b_Gi=31;OK\x1b\\\x1b[6;20;9t"
                                 "\x1bP1+r636f6c6f7273=323536\x1b\\\x1bP0+r524742\x1b\\"
                                 "\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\"
                                 "\x1bP1$r48:2:1:2:3m\x1b\\\x1b[?62;c";

// Each case ties replies to the mode they should lead to. Parameter 4 in the reply ending in c
// means sixel: xterm lacks it and gets Blocks, while the VT340 has it and reports 1024 colour
// registers. mlterm reports no registers, which leaves 0 and still allows Sixel. Under tmux
// without passthrough only the plain fence is answered, so the asking is expected to last to the
// limit.
std::vector<AskingCase> Cases() {
    return {
        {"xterm",
         false,
         804,
         604,
         {{Fence, "\x1b[?1;3S\x1b[?2;3S" + XtermColours + "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
           0}},
         TerminalMode::Blocks,
         10,
         20,
         0,
         ColourDepth::TrueColour,
         "",
         0,
         100},
        {"xterm -ti vt340",
         false,
         804,
         604,
         {{Fence,
           "\x1b[?1;0;1024S\x1b[?2;0;800;600S" + XtermColours + "\x1b[?63;1;2;4;6;9;15;16;22;28c",
           0}},
         TerminalMode::Sixel,
         10,
         20,
         1024,
         ColourDepth::TrueColour,
         "",
         0,
         100},
        {"mlterm",
         false,
         0,
         0,
         {{Fence, "\x1b[6;22;10t\x1b[?63;1;2;3;4;6;7;15;18;22;29c", 0}},
         TerminalMode::Sixel,
         10,
         22,
         0,
         ColourDepth::Ansi8,
         "",
         0,
         100},
        {"kitty",
         false,
         720,
         600,
         {{Fence, KittyReplies, 4}},
         TerminalMode::Kitty,
         9,
         20,
         0,
         ColourDepth::TrueColour,
         "",
         0,
         100},
        {"foot",
         false,
         0,
         0,
         {{Fence, "\x1b[?1;0;1024S\x1b[?2;0;560;480S\x1b[6;16;7t\x1b[?62;4;22c", 0}},
         TerminalMode::Sixel,
         7,
         16,
         1024,
         ColourDepth::Ansi8,
         "",
         0,
         100},
        {"tmux, no passthrough",
         true,
         0,
         0,
         {{Fence + "", "\x1b[?1;2c", 0}},
         TerminalMode::Blocks,
         0,
         0,
         0,
         ColourDepth::Ansi8,
         "",
         290,
         400},
        {"tmux, passthrough to kitty",
         true,
         0,
         0,
         {{"\x1b\\" + Fence, "\x1b[?1;2c", 0}, {WrappedFence, KittyReplies, 4}},
         TerminalMode::Kitty,
         9,
         20,
         0,
         ColourDepth::TrueColour,
         "",
         0,
         100},
        {"a terminal that answers nothing",
         false,
         0,
         0,
         {},
         TerminalMode::Blocks,
         0,
         0,
         0,
         ColourDepth::Ansi8,
         "",
         290,
         400},
        {"keys typed while asked",
         false,
         0,
         0,
         {{"", "q\x1b[A", 0}, {Fence, "\x1b[?62;c", 0}},
         TerminalMode::Blocks,
         0,
         0,
         0,
         ColourDepth::Ansi8,
         "q\x1b[A",
         0,
         100},
    };
}

// GoogleTest finds this by the argument's namespace, so it must stay beside AskingCase. A failure
// then names the terminal instead of dumping the struct's bytes.
void PrintTo(const AskingCase &test, std::ostream *out) {
    *out << test.terminal;
}

long long Milliseconds() {
    timespec now;
    // The monotonic clock does not jump when the system time is set, so differences between two
    // readings hold.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

class AskingTest : public testing::TestWithParam<AskingCase> {};

// A thread plays the terminal on the outer end of the pseudo-terminal while AskTerminal runs on
// the inner end, as it would in a shell. The replies are then put through the same choices of cell
// size, mode and colour depth that follow real asking.
TEST_P(AskingTest, ReadsEveryReplyAndChoosesTheMode) {
    const AskingCase &test = GetParam();
    int outer = -1, inner = -1;
    // The order is rows, columns, then pixels across and down.
    winsize size = {30, 80, static_cast<unsigned short>(test.xPixels),
                    static_cast<unsigned short>(test.yPixels)};
    ASSERT_EQ(openpty(&outer, &inner, nullptr, nullptr, &size), 0);
    termios modes;
    tcgetattr(inner, &modes);
    // Without raw mode the line discipline would echo the replies back to the outer end, where
    // they would be taken for questions, and would hold input until a line ended.
    cfmakeraw(&modes);
    tcsetattr(inner, TCSANOW, &modes);

    // The terminal: reads what it is asked and answers in turn.
    std::string asked;
    // The thread alone touches asked until it is joined, so the string needs no lock.
    std::thread terminal([&] {
        size_t next = 0;
        // Ends the thread after a second even if the questions expected never come, so that join
        // cannot hang on it.
        const long long end = Milliseconds() + 1000;
        while (Milliseconds() < end) {
            while (next < test.answers.size()) {
                // Searches all that has been asked so far, so a question split over two reads is
                // still found. Answers go strictly in turn: one that is not yet due holds back
                // those after it.
                if (asked.find(test.answers[next].after) == std::string::npos) {
                    break;
                }
                usleep(static_cast<useconds_t>(test.answers[next].delayMilliseconds * 1000));
                const std::string &reply = test.answers[next].reply;
                EXPECT_EQ(write(outer, reply.data(), reply.size()),
                          static_cast<ssize_t>(reply.size()));
                next++;
            }
            pollfd ready = {outer, POLLIN, 0};
            if (poll(&ready, 1, 20) > 0) {
                char bytes[4096];
                const ssize_t got = read(outer, bytes, sizeof bytes);
                if (got <= 0) {
                    break;
                }
                asked.append(bytes, static_cast<size_t>(got));
            } else if (next == test.answers.size() && !asked.empty()) {
                // Stops after 20 ms of quiet once every answer is sent. For the terminal with no
                // answers that is true from the start, so it must also have been asked something,
                // or it could leave before the questions arrive.
                break;
            }
        }
    });

    std::string keys;
    const long long start = Milliseconds();
    const TerminalReplies replies = AskTerminal(inner, inner, test.throughTmux, 300, &keys);
    // Taken before the join, because the thread lingers for its quiet spell and would add that to
    // the time.
    const long long took = Milliseconds() - start;
    terminal.join();

    // An exact match: nothing asked twice, left out or echoed.
    EXPECT_EQ(asked, TerminalQuestions(test.throughTmux));
    // Bytes left unread on the inner end would be taken as typed input by whatever reads the
    // terminal next.
    pollfd unread = {inner, POLLIN, 0};
    EXPECT_EQ(poll(&unread, 1, 50), 0) << "a reply left for the shell";
    EXPECT_GE(took, test.atLeastMilliseconds);
    EXPECT_LE(took, test.atMostMilliseconds);
    int cellWidth = 0, cellHeight = 0;
    const bool cellKnown =
        CellPixels(replies, 80, 30, test.xPixels, test.yPixels, &cellWidth, &cellHeight);
    EXPECT_EQ(ChooseTerminalMode(TerminalMode::Automatic, replies, cellKnown, true), test.mode);
    EXPECT_EQ(cellWidth, test.cellWidth);
    EXPECT_EQ(cellHeight, test.cellHeight);
    EXPECT_EQ(replies.colourRegisters, test.colourRegisters);
    // Starts from 8 colours, so any greater depth can only come from the replies.
    EXPECT_EQ(AnsweredColourDepth(ColourDepth::Ansi8, replies.colours, replies.directColour),
              test.coloursFromXterm);
    EXPECT_EQ(keys, test.keys);
    close(outer);
    close(inner);
}

INSTANTIATE_TEST_SUITE_P(Terminals, AskingTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<AskingCase> &param) {
                             std::string name;
                             for (const char *c = param.param.terminal; *c != 0; c++) {
                                 // Test names may hold only letters, digits and underscores, and
                                 // must differ: "xterm -ti vt340" becomes xterm__ti_vt340. The
                                 // cast keeps isalnum within the range it accepts.
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

struct ParserCase {
    const char *what;
    std::vector<std::string> pieces; // as the bytes arrive
    std::string keys;
    std::string leftPending;
    int fences;
    bool sixel;
    int cellWidth;
    int colours;
};

// The parser alone, without a terminal or a clock. Keys must come through untouched even where
// they resemble replies: \x1bOPc ends in c, yet it is a function key and a letter, not device
// attributes. A reply without its end must wait in pending and not be handed over as keys.
TEST(TerminalReplies, TakesRepliesAndLeavesKeys) {
    const std::vector<ParserCase> cases = {
        {"sixel is DA1's parameter 4, not a digit 4",
         {"\x1b[?64;1;2;6;9;15c"},
         "",
         "",
         1,
         false,
         0,
         0},
        {"parameter 4 last", {"\x1b[?62;22;4c"}, "", "", 1, true, 0, 0},
        {"a reply cut in two", {"\x1b[6;2", "0;9t\x1b[?62;c"}, "", "", 1, false, 9, 0},
        {"a reply not yet ended stays",
         {"\x1bP1+r636f6c6f7273=323536"},
         "",
         "\x1bP1+r636f6c6f7273=323536",
         0,
         false,
         0,
         0},
        {"XTGETTCAP colors", {"\x1bP1+r636f6c6f7273=323536\x1b\\"}, "", "", 0, false, 0, 256},
        {"OSC 4 ended by BEL", {"\x1b]4;255;rgb:ffff/0000/0000\a"}, "", "", 0, false, 0, 256},
        {"keys around replies, cursor keys too",
         {"a\x1b[Ab", "\x1b[?62;c", "\x1bOPc"},
         "a\x1b[Ab\x1bOPc",
         "",
         1,
         false,
         0,
         0},
        {"a failed query says nothing", {"\x1bP0+r524742\x1b\\\x1b[?1;3S"}, "", "", 0, false, 0, 0},
    };
    for (const ParserCase &test : cases) {
        TerminalReplies replies;
        std::string pending, keys;
        for (const std::string &piece : test.pieces) {
            // What the last call left is kept and the new piece joined to it. The reply cut after
            // 6;2 is completed by 0;9t and gives width 9, not a broken number.
            pending += piece;
            TakeTerminalReplies(&pending, false, &replies, &keys);
        }
        EXPECT_EQ(keys, test.keys) << test.what;
        EXPECT_EQ(pending, test.leftPending) << test.what;
        EXPECT_EQ(replies.fences, test.fences) << test.what;
        EXPECT_EQ(replies.sixel, test.sixel) << test.what;
        EXPECT_EQ(replies.cellWidth, test.cellWidth) << test.what;
        EXPECT_EQ(replies.colours, test.colours) << test.what;
        // No case holds a successful direct colour answer, and the failed query must not count as
        // one.
        EXPECT_FALSE(replies.directColour) << test.what;
    }
}

TEST(TerminalMode, AskedModeWinsAndSixelWantsItsRegisters) {
    TerminalReplies replies;
    replies.sixel = true;
    replies.kittyGraphics = true;
    // Sixel was asked for by name, so it wins although kitty graphics, which Automatic prefers,
    // are on offer too.
    EXPECT_EQ(ChooseTerminalMode(TerminalMode::Sixel, replies, true, true), TerminalMode::Sixel);
    EXPECT_EQ(ChooseTerminalMode(TerminalMode::Automatic, replies, true, true),
              TerminalMode::Kitty);
    // With the cell size unknown no pixel mode can be chosen, and without UTF-8 block characters
    // are out as well, which leaves Spaces.
    EXPECT_EQ(ChooseTerminalMode(TerminalMode::Automatic, replies, false, false),
              TerminalMode::Spaces);
    // Pixels need no UTF-8.
    EXPECT_EQ(ChooseTerminalMode(TerminalMode::Automatic, replies, true, false),
              TerminalMode::Kitty);
    replies.kittyGraphics = false;
    // A count that was reported but is as low as 16 rules sixel out, unlike the 0 of a terminal
    // that did not say.
    replies.colourRegisters = 16;
    EXPECT_EQ(ChooseTerminalMode(TerminalMode::Automatic, replies, true, true),
              TerminalMode::Blocks);
}
} // namespace
