// A library loaded with dlopen, and its calls, as the types its own header
// gives.
#pragma once

#include <dlfcn.h>

#include <string>

// False when the library has no such symbol.
template <typename Function> bool FindLibraryCall(void *library, const char *name, Function *call) {
    *call = reinterpret_cast<Function>(dlsym(library, name));
    return *call != nullptr;
}

// The library of `soname`, once `findCalls` has found every call it needs
// in it; nullptr, with `error` beginning `cannotLoad` or `cannotUse` and
// ending with dlerror's words, when it does not load or lacks a call.
inline void *LoadLibraryCalls(const char *soname, bool (*findCalls)(void *library),
                              const char *cannotLoad, const char *cannotUse, std::string *error) {
    void *loaded = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr) {
        *error = std::string(cannotLoad) + dlerror();
        return nullptr;
    }
    if (!findCalls(loaded)) {
        *error = std::string(cannotUse) + dlerror();
        dlclose(loaded);
        return nullptr;
    }
    return loaded;
}
