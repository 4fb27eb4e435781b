// DOS's part of the page's machine beyond viewer/viewer_machine.h.
#pragma once

// Every handle free, as when no program has run.
void DosCloseAllFiles();
