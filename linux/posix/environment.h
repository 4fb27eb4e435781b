// The environment as a person sets it: a variable set to the empty string
// counts as not set, as the shells' ${NAME:-default} takes it.
#pragma once

#include <stdlib.h>

inline bool EnvironmentSet(const char *name) {
    const char *value = getenv(name);
    return value != nullptr && *value != 0;
}
