// All of a run of bytes written to a descriptor, however many writes that
// takes: a write cut short is taken up where it stopped, and one that a
// signal interrupted before it wrote anything (EINTR) is made again.
#pragma once

#include <stddef.h>

// False, with errno as write() left it, when a write fails; with EIO when
// one writes nothing while bytes are left, so that it never loops for ever.
// `interrupted`, where given, is called after each EINTR, before the next
// write. Async-signal-safe where `interrupted` is.
bool WriteWhole(int file, const void *data, size_t length, void (*interrupted)() = nullptr);

// The same through WriteWithoutPipeSignal (signals.h): where the reader has
// gone, false with EPIPE instead of the end of the process by SIGPIPE. It
// costs three system calls more a write, and is not async-signal-safe.
bool WriteWholeWithoutPipeSignal(int file, const void *data, size_t length,
                                 void (*interrupted)() = nullptr);
