#include "linux/terminal/terminfo_colours.h"

#include <term.h>
#include <unistd.h>

int TerminfoColours(const char *term) {
    int result = 0;
    if (setupterm(term, STDOUT_FILENO, &result) != 0) { // ERR: terminfo has no such terminal
        return 256;
    }
    const int colours = tigetnum("colors");
    del_curterm(cur_term);
    return colours;
}
