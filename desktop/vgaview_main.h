// vgaview as a desktop host runs it: the command line, the settings, the
// picture made ready, the program run on the emulated PC, and the line in
// words after a failure. The host's main calls it.
#pragma once

// vgaview's exit status.
int VgaviewMain(int argc, char **argv);
