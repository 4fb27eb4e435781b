// memset, memcpy and memmove, which the compiler also calls for copies of
// its own. With bulk memory each builtin is one instruction (memory.fill,
// memory.copy), never a call back here.
#include <string.h>

extern "C" {
void *memset(void *destination, int value, size_t count) {
    return __builtin_memset(destination, value, count);
}

void *memcpy(void *destination, const void *source, size_t count) {
    return __builtin_memmove(destination, source, count);
}

void *memmove(void *destination, const void *source, size_t count) {
    return __builtin_memmove(destination, source, count);
}
}
