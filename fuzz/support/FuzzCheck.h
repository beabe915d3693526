#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzz run with a finding when an invariant does not hold; libFuzzer
// keeps the input that did it. Named by the target's source file.
#define FUZZ_CHECK(condition, what)                                                                          \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s: %s\n", __FILE__, what);                                                \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)
