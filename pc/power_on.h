// The emulated PC as it comes out of power-on: each part's own reset, in the
// order a PC's POST brings them up. A host powers the PC on before each run.
#pragma once

void PowerOnPc();
