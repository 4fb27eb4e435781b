// vgaview.exe: the desktop hosts' front door, over this host's calls
// (desktop_host.cpp).
#include "desktop/vgaview_main.h"

int main(int argc, char **argv) {
    return VgaviewMain(argc, argv);
}
