// The emulated PC's VGA monitor as a Win32 window drawn by GDI: the 320 x
// 200 screen as a DIB with the DAC's 256 colours, stretched to the largest
// 4:3 area of the window (screen/screen_geometry.h), the bars DAC entry 0
// as a VGA's border is. Drawn at a VGA's refresh pace and only when the
// screen changed or Windows asks; shown first with the program's own
// frame. Resizable; Alt+Enter full screen; Ctrl+F5 screenshots into the
// capture folder; a click is Enter; Ctrl+Break the break key. Closed at
// the key wait, the wait ends as with a key; while the program draws, the
// run ends as interrupted.
#pragma once

#include <string>

#include "windows/machine/monitor.h"

// Null with the cause where no window can be made. title: the picture's
// name, before " - vgaview".
const Monitor *OpenWindowMonitor(const std::string &title, const std::string &screenshotFolder,
                                 std::string *cause);
