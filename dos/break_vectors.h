// The break key's vector, INT 1Bh, which DOS does not restore at the end.
#pragma once

// Puts back the INT 1Bh vector found by InstallBreakHandlers.
void RestoreBreakVector();
