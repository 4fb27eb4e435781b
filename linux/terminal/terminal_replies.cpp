/*
 * Sorts the bytes a terminal sent into replies, gathered in one TerminalReplies, and typed keys,
 * handed back in the order they came. TakeTerminalReplies walks the buffer, finds where each
 * escape sequence ends and gives its body to TakeCsi or TakeDcs, or reads it itself for APC and
 * OSC. Nothing is remembered between calls but the unfinished tail left in the caller's buffer, so
 * a reply may arrive in pieces.
 */
#include "linux/terminal/terminal_replies.h"

#include <stdlib.h>

#include <vector>

namespace {
const char Escape = '\x1b';

// The numbers of "1;22;333", empty ones as 0.
std::vector<int> Numbers(const std::string &text) {
    // Starts with one 0, so that even empty text gives a numbers[0] to read.
    std::vector<int> numbers(1, 0);
    for (const char c : text) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9' && numbers.back() < 100000) {
            // No digit is added once the number has reached 100000, so an int cannot overflow:
            // 12345678 ends as 123456.
            numbers.back() = numbers.back() * 10 + (c - '0');
        }
    }
    return numbers;
}

// Two hex digits make a character, "524742" giving "RGB"; an odd last digit is dropped.
std::string HexToText(const std::string &hex) {
    std::string text;
    for (size_t at = 0; at + 1 < hex.size(); at += 2) {
        text += static_cast<char>(strtol(hex.substr(at, 2).c_str(), nullptr, 16));
    }
    return text;
}

// CSI ? ... c, CSI ? ... S, CSI 6 ; h ; w t; false for any other (a key).
bool TakeCsi(const std::string &body, char final, TerminalReplies *replies) {
    const bool privateMarker = !body.empty() && body[0] == '?';
    const std::vector<int> numbers = Numbers(privateMarker ? body.substr(1) : body);
    if (privateMarker && final == 'c') {
        replies->fences++;
        // The first number is the terminal's class, not a feature, so the search starts after it:
        // "?62;4" has sixel, "?4" has not.
        for (size_t at = 1; at < numbers.size(); at++) {
            replies->sixel = replies->sixel || numbers[at] == 4;
        }
        return true;
    }
    if (privateMarker && final == 'S') {
        // ? item ; status ; values: item 1 the registers, 2 the geometry; status 0 is success.
        if (numbers.size() >= 3 && numbers[1] == 0) {
            if (numbers[0] == 1) {
                replies->colourRegisters = numbers[2];
            } else if (numbers[0] == 2 && numbers.size() >= 4) {
                replies->sixelWidth = numbers[2];
                replies->sixelHeight = numbers[3];
            }
        }
        // Taken even when refused or too short, or its bytes would pass for keys; the fields then
        // keep what they had.
        return true;
    }
    if (!privateMarker && final == 't' && numbers.size() == 3 && numbers[0] >= 4 &&
        numbers[0] <= 9) {
        // Height comes before width: "6;20;10" is a cell 10 wide and 20 high. The other reports
        // from 4 to 9 are swallowed unread.
        if (numbers[0] == 6) {
            replies->cellHeight = numbers[1];
            replies->cellWidth = numbers[2];
        }
        return true;
    }
    return false;
}

// DCS 1 + r name=value ; ... (XTGETTCAP), DCS 1 $ r SGR m (DECRQSS); 0 for "no".
void TakeDcs(const std::string &body, TerminalReplies *replies) {
    if (body.compare(0, 3, "1+r") == 0) {
        size_t at = 3;
        while (at < body.size()) {
            size_t end = body.find(';', at);
            end = end == std::string::npos ? body.size() : end;
            const std::string item = body.substr(at, end - at);
            const size_t equals = item.find('=');
            // Without a '=' `equals` is npos and the whole item is the name, so a bare RGB counts
            // too.
            const std::string name = HexToText(item.substr(0, equals));
            const std::string value =
                equals == std::string::npos ? "" : HexToText(item.substr(equals + 1));
            if (name == "colors" || name == "Co") {
                const int colours = atoi(value.c_str());
                // The largest count stays, whichever answer comes first; a value that is no number
                // reads as 0 and changes nothing.
                replies->colours = colours > replies->colours ? colours : replies->colours;
            } else if (name == "RGB" || name == "Tc") {
                replies->directColour = true;
            }
            at = end + 1;
        }
    } else if (body.compare(0, 3, "1$r") == 0) {
        // The SGR we set, 48;2;1;2;3, echoed in either separator.
        replies->directColour = replies->directColour ||
                                body.find("48:2::1:2:3") != std::string::npos ||
                                body.find("48:2:1:2:3") != std::string::npos ||
                                body.find("48;2;1;2;3") != std::string::npos;
    }
}

// Where the string (OSC, DCS, APC) starting at `from` ends: just past its ST
// (ESC \) or BEL; npos when not yet come.
size_t StringEnd(const std::string &bytes, size_t from, size_t *bodyEnd) {
    for (size_t at = from; at < bytes.size(); at++) {
        if (bytes[at] == '\a') {
            *bodyEnd = at;
            return at + 1;
        }
        if (bytes[at] == Escape) {
            // This ESC may be the first half of an ST whose backslash is still to come, so the
            // string counts as unfinished.
            if (at + 1 >= bytes.size()) {
                return std::string::npos;
            }
            if (bytes[at + 1] == '\\') {
                *bodyEnd = at;
                return at + 2;
            }
        }
    }
    return std::string::npos;
}
} // namespace

void TakeTerminalReplies(std::string *pending, bool final, TerminalReplies *replies,
                         std::string *keys) {
    std::string &bytes = *pending;
    // Moves only past what has been dealt with: a break leaves it at the start of the unfinished
    // sequence, and the erase at the end keeps just that tail.
    size_t at = 0;
    while (at < bytes.size()) {
        if (bytes[at] != Escape) {
            *keys += bytes[at++];
            continue;
        }
        if (at + 1 >= bytes.size()) {
            break; // a lone ESC so far
        }
        const char kind = bytes[at + 1];
        if (kind == '[') {
            size_t end = at + 2;
            // A byte from 0x40 to 0x7E ends the sequence. '[' is itself in that range, hence the
            // start just after it.
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) {
                end++;
            }
            if (end >= bytes.size()) {
                break;
            }
            if (!TakeCsi(bytes.substr(at + 2, end - at - 2), bytes[end], replies)) {
                // An arrow key such as ESC [ A lands here and goes on whole, its ESC included.
                keys->append(bytes, at, end + 1 - at);
            }
            at = end + 1;
        } else if (kind == ']' || kind == 'P' || kind == '_') {
            size_t bodyEnd = 0;
            const size_t end = StringEnd(bytes, at + 2, &bodyEnd);
            if (end == std::string::npos) {
                break;
            }
            const std::string body = bytes.substr(at + 2, bodyEnd - at - 2);
            if (kind == 'P') {
                TakeDcs(body, replies);
            } else if (kind == '_') {
                // Only an OK for image 31 counts; any other APC string is dropped.
                replies->kittyGraphics =
                    replies->kittyGraphics ||
                    (body.compare(0, 6, "Gi=31;") == 0 && body.compare(6, 2, "OK") == 0);
            } else if (body.compare(0, 6, "4;255;") == 0) {
                // An answer about colour 255 shows that there are at least 256; the colour itself
                // is not read.
                replies->colours = replies->colours > 256 ? replies->colours : 256;
            }
            at = end;
        } else {
            *keys += bytes[at++]; // ESC and a key: Alt with it
        }
    }
    // With no more to come, a lone ESC left here is the Esc key, not the start of a reply.
    if (final) {
        keys->append(bytes, at, std::string::npos);
        at = bytes.size();
    }
    bytes.erase(0, at);
}
