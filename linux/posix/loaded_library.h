// A library loaded with dlopen, and its calls, as the types its own header
// gives.
#pragma once

#include <dlfcn.h>

#include <string>

// dlerror's words, which a symbol found null leaves unset.
inline std::string LibraryError() {
    const char *words = dlerror();
    return words != nullptr ? words : "a call it needs is missing";
}

// False when the library has no such symbol.
template <typename Function> bool FindLibraryCall(void *library, const char *name, Function *call) {
    *call = reinterpret_cast<Function>(dlsym(library, name));
    return *call != nullptr;
}

// The calls of the library of `soname`, which `findCalls` finds in it,
// loaded at the first ask and kept for the run; nullptr, with `error`
// beginning `cannotLoad` or `cannotUse` and ending with dlerror's words,
// when it does not load or lacks a call (the next ask tries again). The
// calls are kept by their type: one Calls type a library.
template <typename Calls>
const Calls *LoadLibraryOnce(const char *soname, bool (*findCalls)(void *library, Calls *calls),
                             const char *cannotLoad, const char *cannotUse, std::string *error) {
    static Calls calls;
    static void *library = nullptr;
    if (library == nullptr) {
        void *loaded = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (loaded == nullptr) {
            *error = cannotLoad + LibraryError();
            return nullptr;
        }
        if (!findCalls(loaded, &calls)) {
            *error = cannotUse + LibraryError();
            dlclose(loaded);
            return nullptr;
        }
        library = loaded;
    }
    return &calls;
}
