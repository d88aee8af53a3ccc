/*
 * Answers --help with the help text, or --version with the name and version, on standard output
 * and returns 0; with neither it returns -1.
 */
#include "cli.h"

#include <cstdio>
#include <cstring>

int answerHelpOrVersion(int argc, char **argv, const char *name, const char *help) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(help, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s (GLUMP 4) %s\n", name, GLUMP_VERSION);
            return 0;
        }
    }
    return -1;
}
