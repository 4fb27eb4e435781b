// Names in messages quoted as GNU coreutils quotes them: each case's form is
// the one coreutils' ls gives the same file, and bash reads it back as the name.
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/quoted_name.h"
#include "picture_fixtures.h"

namespace {
// What a child writes on its standard output, and its status.
std::string OutputOf(const std::vector<std::string> &command, int *status) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return "";
    }
    const pid_t child = fork();
    if (child == 0) {
        // Standard output is the pipe from here on, and execvp keeps it, so the program's writing
        // reaches the parent.
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        std::vector<char *> arguments;
        for (const std::string &argument : command) {
            arguments.push_back(const_cast<char *>(argument.c_str()));
        }
        // execvp finds the end of the arguments by this null. The other pointers lead into
        // command's strings, which stay unchanged until the call.
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        // Reached only when execvp fails. _exit ends the child without running the test program's
        // exit handlers or flushing its copied stdio buffers a second time.
        _exit(127);
    }
    // The parent's own write end has to go before the loop: while it is open, read waits instead
    // of returning 0 at the child's end.
    close(pipeEnds[1]);
    std::string output;
    char bytes[256];
    ssize_t got;
    while ((got = read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
        output.append(bytes, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    // Waited for only after the pipe is drained, since a child with more output than the pipe
    // holds blocks until it is read.
    waitpid(child, status, 0);
    return output;
}

TEST(QuotedName, AsCoreutilsQuotesAFileName) {
    const struct {
        std::string name, quoted;
    } cases[] = {
        {"plain.jpg", "plain.jpg"},
        {"a,b:c@d%e+f{g}h]i~#-", "a,b:c@d%e+f{g}h]i~#-"},
        {"caf\xc3\xa9.png", "caf\xc3\xa9.png"},
        {"my photo.jpg", "'my photo.jpg'"},
        {"a$b", "'a$b'"},
        {"a\\b", "'a\\b'"},
        {"#a", "'#a'"},
        {"~a", "'~a'"},
        {"it's", "\"it's\""},
        {"a'b c", "\"a'b c\""},
        {"a'b$", "'a'\\''b$'"},
        {"a'b~", "'a'\\''b~'"},
        {"evil\x1b[31mRED\x1b[0m.jpg", "'evil'$'\\033''[31mRED'$'\\033''[0m.jpg'"},
        {"\x1bx", "''$'\\033''x'"},
        {"x\x1b", "'x'$'\\033'"},
        {"a\n\tb", "'a'$'\\n\\t''b'"},
        {"a\rb\ab\bb\fb\vb", "'a'$'\\r''b'$'\\a''b'$'\\b''b'$'\\f''b'$'\\v''b'"},
        {"a\x7f"
         "b\x01\x02",
         "'a'$'\\177''b'$'\\001\\002'"},
        {"c1\xc2\x9bx", "'c1'$'\\302\\233''x'"}, // U+009B, CSI to some terminals
        {"bad\xffx", "'bad'$'\\377''x'"},
        {"cut\xc3", "'cut'$'\\303'"},
        {"a'\tb", "'a'\\'''$'\\t''b'"},
    };
    const std::string folder = MakeTemporaryFolder();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(QuotedName(c.name), c.quoted);
        // A name that needs no quotes gets plain single quotes from QuotedNameAlways; for the
        // others both functions give the same form.
        const bool asItIs = c.quoted == c.name;
        EXPECT_EQ(QuotedNameAlways(c.name), asItIs ? "'" + c.name + "'" : c.quoted);
        const std::string path = folder + "/" + c.name;
        FILE *file = fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        fclose(file);
        // A status left at -1, as when no pipe could be made, fails the check below.
        int status = -1;
        const std::string listed = OutputOf(
            {"env", "LC_ALL=C.UTF-8", "ls", "--quoting-style=shell-escape", "-1", folder}, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(listed, c.quoted + "\n") << "as ls writes it";
        EXPECT_EQ(OutputOf({"env", "LC_ALL=C.UTF-8", "ls", "--quoting-style=shell-escape-always",
                            "-1", folder},
                           &status),
                  QuotedNameAlways(c.name) + "\n")
            << "as ls writes it, always quoted";
        // Removed before the next case, because ls lists the whole folder and its output is
        // compared with one name.
        unlink(path.c_str());
        EXPECT_EQ(OutputOf({"bash", "-c", "printf %s " + QuotedName(c.name)}, &status), c.name)
            << "as bash reads it";
    }
    RemoveTree(folder);
}
} // namespace
