#include "desktop/window_title.h"

#include "desktop/quoted_name.h"

std::string WindowTitle(const std::string &pictureName) {
    // A name quoted only for the shell's sake (a space, say) is shown as it is.
    const std::string quoted = QuotedName(pictureName);
    const bool escaped = quoted.find("$'") != std::string::npos;
    return (escaped ? quoted : pictureName) + " - vgaview";
}
