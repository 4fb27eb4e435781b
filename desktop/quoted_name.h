// A name as a message writes it, quoted as GNU coreutils quotes a file name
// (ls --quoting-style=shell-escape, and coreutils' own diagnostics): as it
// is when nothing in it is special to a shell; else in single quotes, each
// control character, DEL, C1 control or byte that is not UTF-8 written as
// $'\033' (the letters \a \b \f \n \r \t \v where C has them), so no
// terminal meets it raw and the name can be pasted back into a shell. UTF-8
// letters are kept whatever the locale, where ls in the C locale would
// escape them too.
#pragma once

#include <string>

std::string QuotedName(const std::string &name);
// The same, always in quotes (ls --quoting-style=shell-escape-always): for
// a name within words, as in "unknown option '--x'".
std::string QuotedNameAlways(const std::string &name);
