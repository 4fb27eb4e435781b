// The window's connection to its X server, watched. An interruption (SIGINT)
// cuts it at once, so that no call is left waiting on a server that does not
// answer and the run ends with 255 whatever the server does. A server that
// goes away is as the window closed; where Xlib cannot give the call back,
// the run ends there with 255. Either way one line on standard error.
#pragma once

#include <X11/Xlib.h>

// Only an X server's connection is watched; elsewhere these stay false.
void WatchXConnection(Display *display);
bool XServerGone();
bool XConnectionCutByInterruption();
