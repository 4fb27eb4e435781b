/*
 * Lays out the failure screen as a list of lines. The heading, the reason and the closing hint are
 * wrapped separately by one helper that appends to the same list, so the order of the calls is the
 * order on the screen.
 */
#include "desktop/failure_screen.h"

namespace {
void AppendWrapped(const std::string &text, size_t columns, std::vector<std::string> *lines) {
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        const size_t space = text.find(' ', at);
        std::string word =
            text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        while (!word.empty()) {
            // Room left after the joining space: with 10 columns and "abcd" in the line, 5. A line
            // with no space for another letter gives 0, as the unsigned subtraction would wrap
            // below zero.
            const size_t room = line.empty()                ? columns
                                : line.size() + 1 < columns ? columns - line.size() - 1
                                                            : 0;
            if (word.size() <= room) {
                line += (line.empty() ? "" : " ") + word;
                word.clear();
            } else if (!line.empty()) {
                // The word is kept, and the next pass tries it on an empty line.
                lines->push_back(line);
                line.clear();
            } else {
                // Needs columns of at least 1: with 0 nothing would be erased and the loop would
                // not end.
                lines->push_back(word.substr(0, columns));
                word.erase(0, columns);
            }
        }
    }
    if (!line.empty()) {
        lines->push_back(line);
    }
}
} // namespace

std::vector<std::string> FailureScreenLines(const std::string &reason, size_t columns) {
    std::vector<std::string> lines;
    AppendWrapped("vgaview cannot show the picture:", columns, &lines);
    lines.push_back("");
    AppendWrapped(reason, columns, &lines);
    lines.push_back("");
    AppendWrapped("Press a key or close the window.", columns, &lines);
    return lines;
}
