#include "linux/terminal/terminfo_colours.h"

#include <term.h>
#include <unistd.h>

#include "linux/posix/loaded_library.h"

namespace {
// The calls' types from ncurses' own header, so that a change there shows
// here at build time.
struct Terminfo {
    decltype(&setupterm) setupTerminal;
    decltype(&tigetnum) numberCapability;
    decltype(&set_curterm) setCurrentTerminal;
    decltype(&del_curterm) deleteTerminal;
};

// Loaded once and kept: the display's choice asks, then the view as it opens.
const Terminfo *LoadTerminfo(std::string *error) {
    return LoadLibraryOnce<Terminfo>(
        VGAVIEW_TINFO_SONAME,
        [](void *library, Terminfo *terminfo) {
            return FindLibraryCall(library, "setupterm", &terminfo->setupTerminal) &&
                   FindLibraryCall(library, "tigetnum", &terminfo->numberCapability) &&
                   FindLibraryCall(library, "set_curterm", &terminfo->setCurrentTerminal) &&
                   FindLibraryCall(library, "del_curterm", &terminfo->deleteTerminal);
        },
        "cannot load terminfo: ", VGAVIEW_TINFO_SONAME ": ", error);
}
} // namespace

bool TerminfoColours(const char *term, int *colours, std::string *error) {
    const Terminfo *terminfo = LoadTerminfo(error);
    if (terminfo == nullptr) {
        return false;
    }
    int result = 0;
    if (terminfo->setupTerminal(term, STDOUT_FILENO, &result) != 0) { // ERR: no such terminal
        *colours = 256;
        return true;
    }
    *colours = terminfo->numberCapability("colors");
    terminfo->deleteTerminal(terminfo->setCurrentTerminal(nullptr));
    return true;
}
