// The display mode at start.
#pragma once

// A start mode other than the text modes 00h to 03h and 07h becomes 03h.
void ReplaceUnusualStartMode();
