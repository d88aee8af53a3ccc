// routec: turns a route script into a game recording.
//
//   routec ROUTE.txt OUT.rec
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "route.h"
#include "cli.h"

static const char HELP[] =
    "Usage: routec ROUTE.txt OUT.rec\n"
    "Turns a route script into a game recording.\n"
    "\n"
    "  --help       this text\n"
    "  --version    the version\n";

int main(int argc, char **argv) {
    int answered = answerHelpOrVersion(argc, argv, "routec", HELP);
    if (answered >= 0) return answered;
    if (argc != 3) {
        std::fprintf(stderr, "usage: routec ROUTE.txt OUT.rec\n");
        return 2;
    }
    // The whole script is read into memory, since compileRoute takes it as one string.
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "routec: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream script;
    script << in.rdbuf();
    std::string recording, error;
    if (!compileRoute(script.str(), &recording, &error)) {
        std::fprintf(stderr, "routec: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Binary mode keeps the newlines exactly as compileRoute wrote them.
    std::ofstream out(argv[2], std::ios::binary);
    out << recording;
    // The stream state after writing covers both a file that could not be opened and a write that
    // failed.
    if (!out) {
        std::fprintf(stderr, "routec: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
