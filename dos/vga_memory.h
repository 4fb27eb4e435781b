// Display memory at segment A000h, which StoreDisplayByte reaches through GS.
#pragma once

// Points GS at the display memory; once, before the run.
void SetDisplaySegment();
