// A COM interface pointer released when it goes out of scope.
#pragma once

template <typename Interface> struct ComHeld {
    Interface *pointer = nullptr;
    ComHeld() = default;
    ComHeld(const ComHeld &) = delete;
    ComHeld &operator=(const ComHeld &) = delete;
    ~ComHeld() {
        if (pointer != nullptr) {
            pointer->Release();
        }
    }
    Interface *operator->() const { return pointer; }
};
