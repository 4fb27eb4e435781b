// What VGAVIEW.COM does before the viewer's run: hook the critical-error
// service (INT 24h) so a device error fails its call, and leave an unusual
// start mode for text mode 03h (INT 10h). Called by the start-up code.
#include "dos/critical_error.h"
#include "dos/video_bios.h"
#include "viewer/viewer_sequence.h"

extern "C" [[noreturn]] void StartProgram() {
    InstallCriticalErrorHandler();
    ReplaceUnusualStartMode();
    RunViewer();
}
