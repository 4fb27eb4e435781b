// A file with no name in any folder (a memfd), that reads as the bytes put
// in it; opened again through its /proc name, each open has its own offset.
#pragma once

#include <stddef.h>

// The descriptor, or -1 with errno set. name is only what /proc shows.
int AnonymousFileOf(const char *name, const void *bytes, size_t count);

// An anonymous file holding the first `most` bytes of the plain file at
// path (all of it where it is shorter), or -1 with errno set.
int AnonymousCopyOf(const char *path, size_t most);
