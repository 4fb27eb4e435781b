#include "desktop/quoted_name.h"

#include <string.h>

namespace {
// Special to a shell anywhere in a word; '#' and '~' only at its start.
bool ShellSpecial(char c) {
    return c != 0 && strchr(" !\"$&'()*;<=>?[\\^`|", c) != nullptr;
}

// The length of the UTF-8 character at name[at] that a terminal shows as
// text, or 0 for a byte to escape: an ASCII or C1 control, DEL, a byte that
// starts no well-formed character.
size_t ShownCharacter(const std::string &name, size_t at) {
    const unsigned char first = static_cast<unsigned char>(name[at]);
    if (first < 0x80) {
        return first < 0x20 || first == 0x7f ? 0 : 1;
    }
    const size_t length = first >= 0xc2 && first <= 0xdf   ? 2
                          : first >= 0xe0 && first <= 0xef ? 3
                          : first >= 0xf0 && first <= 0xf4 ? 4
                                                           : 0;
    if (length == 0 || at + length > name.size()) {
        return 0;
    }
    unsigned long code = first & (0x7f >> length);
    for (size_t next = 1; next < length; next++) {
        const unsigned char byte = static_cast<unsigned char>(name[at + next]);
        if ((byte & 0xc0) != 0x80) {
            return 0;
        }
        code = code << 6 | (byte & 0x3f);
    }
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool formed =
        code >= least[length] && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff);
    return formed && !(code >= 0x80 && code <= 0x9f) ? length : 0;
}

// C's escape for the byte: a letter where C has one, else three octal digits.
std::string Escape(unsigned char byte) {
    const char *const letters = "\a\b\f\n\r\t\v";
    const char *letter = byte != 0 ? strchr(letters, byte) : nullptr;
    if (letter != nullptr) {
        return std::string("\\") + "abfnrtv"[letter - letters];
    }
    return {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + (byte >> 3 & 7)),
            static_cast<char>('0' + (byte & 7))};
}
} // namespace

std::string QuotedName(const std::string &name) {
    bool quoting = name.empty() || name[0] == '#' || name[0] == '~';
    bool singleQuote = false;
    // Double quotes serve where a single quote is the only reason to quote
    // and nothing in the name means anything between double quotes.
    bool doubleQuotesServe = true;
    for (size_t at = 0; at < name.size();) {
        const size_t length = ShownCharacter(name, at);
        const char c = name[at];
        quoting = quoting || length == 0 || ShellSpecial(c);
        singleQuote = singleQuote || c == '\'';
        doubleQuotesServe = doubleQuotesServe && length != 0 &&
                            (c == ' ' || c == '\'' || (!ShellSpecial(c) && c != '#' && c != '~'));
        at += length == 0 ? 1 : length;
    }
    if (!quoting) {
        return name;
    }
    if (singleQuote && doubleQuotesServe) {
        return "\"" + name + "\"";
    }
    std::string quoted = "'";
    bool inEscapes = false; // within $'...'
    for (size_t at = 0; at < name.size();) {
        const size_t length = ShownCharacter(name, at);
        if (length == 0) {
            quoted += inEscapes ? "" : "'$'";
            inEscapes = true;
            quoted += Escape(static_cast<unsigned char>(name[at]));
            at++;
            continue;
        }
        quoted += inEscapes ? "''" : "";
        inEscapes = false;
        quoted += name[at] == '\'' ? std::string("'\\''") : name.substr(at, length);
        at += length;
    }
    return quoted + "'";
}

std::string QuotedNameAlways(const std::string &name) {
    const std::string quoted = QuotedName(name);
    return quoted == name ? "'" + name + "'" : quoted;
}
