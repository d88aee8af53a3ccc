/*
 * Prints the message, and its detail when present, to standard error, then exits with status 1.
 */
#include "app/error.h"

#include <cstdio>
#include <cstdlib>

void error(const char *message, const char *detail) {
    // An empty detail is treated like a null one, so no dangling ": " is printed.
    if (detail && detail[0])
        std::fprintf(stderr, "%s: %s\n", message, detail);
    else
        std::fprintf(stderr, "%s\n", message);
    std::exit(1);
}
