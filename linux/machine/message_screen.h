// A message for a person on the monitor, as a PC would write it: mode 13h
// in the BIOS's 8 x 8 font, light grey on black (the first line white), the
// colours of text mode. Held until the person is done with it, captured as
// exit.png where captures are asked for.
#pragma once

#include <string>
#include <vector>

#include "linux/machine/monitor.h"

// lines: at most 38 columns each, set a cell in from the edges; why: what the monitor's hold says
// ("cannot show it"). Closes the monitor.
void HoldMessageScreen(const std::string &captureFolder, const Monitor *monitor,
                       const std::vector<std::string> &lines, const char *why);
