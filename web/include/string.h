// The part of <string.h> that pc/ uses, for a module with no C library.
// web/freestanding.cpp defines it.
#pragma once

#include <stddef.h>

extern "C" {
void *memset(void *destination, int value, size_t count);
void *memcpy(void *destination, const void *source, size_t count);
void *memmove(void *destination, const void *source, size_t count);
}
