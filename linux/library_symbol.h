// A call of a library loaded with dlopen, as the type its own header gives.
#pragma once

#include <dlfcn.h>

// False when the library has no such symbol.
template <typename Function> bool FindLibraryCall(void *library, const char *name, Function *call) {
    *call = reinterpret_cast<Function>(dlsym(library, name));
    return *call != nullptr;
}
