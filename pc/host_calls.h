// The calls that go up from the emulated PC's parts to the host that runs
// them. The parts only declare them here; each host (linux/, web/) defines
// them, so no part ever includes its host.
#pragma once

// Called by every DOS and BIOS service as it starts (so about once a row),
// and again after a host call that a signal interrupted: the host acts on
// what arrived meanwhile (keys, the break key, an interruption) and keeps
// its monitor's pace.
void ServiceMachine();

// Called by INT 16h 00h once per call, when the program starts to wait for a
// keystroke: the host shows the screen as it stands.
void MachineKeyWaitStarted();

// Called by INT 16h 00h while the keyboard buffer is empty: returns when host
// input or a signal may have arrived, having put any keystrokes in the buffer.
void WaitForHostInput();
