// The name an open descriptor has under /proc: opened again by it, a file
// with no other name (a memfd, a deleted file) gets a descriptor of its own,
// with its own offset.
#pragma once

#include <string>

inline std::string DescriptorPath(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}
