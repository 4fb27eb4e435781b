// The program's whole run, from the mode switch to the exit status.
#pragma once

[[noreturn]] void RunViewer();
