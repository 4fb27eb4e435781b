// What VGAVIEW.COM does before the viewer's run: hook the critical-error
// service (INT 24h) so a device error fails its call, leave an unusual start
// mode for text mode 03h (INT 10h), and point GS at the display memory.
// Called by the start-up code.
#include "dos/critical_error.h"
#include "dos/vga_memory.h"
#include "dos/video_bios.h"
#include "viewer/viewer_sequence.h"

// used: only the start-up code's assembly calls it.
extern "C" [[noreturn]] __attribute__((used)) void StartProgram() {
    InstallCriticalErrorHandler();
    ReplaceUnusualStartMode();
    SetDisplaySegment();
    RunViewer();
}
