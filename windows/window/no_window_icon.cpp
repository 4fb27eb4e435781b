// No icon drawn for this build (window_icon.h): Windows' own is shown.
#include "windows/window/window_icon.h"

const int WindowIconSize = 0;
const uint32_t WindowIconPixels[] = {0};
