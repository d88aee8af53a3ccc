// mapc's command line; the compiler itself is in mapc.cpp, so the fuzz target reads levels the
// way the build does.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli.h"
#include "mapc.h"

// The text that answerHelpOrVersion is handed for --help; the shorter usage line below is what a
// wrong argument count prints.
static const char HELP[] =
    "Usage: mapc [--tmx] [--legend LEGEND.txt] SOURCE OUT\n"
    "Compiles a level into the game's level file OUT, or with --tmx into a Tiled map. SOURCE is\n"
    "a text source, a Tiled map (.tmx) or a compiled level (.bin). Every fault is reported as\n"
    "FILE:LINE: what is wrong, with the status 1, and then nothing is written.\n"
    "\n"
    "  --tmx            write OUT as a Tiled map\n"
    "  --legend FILE    the legend of a text source (default: legend.txt beside it, if any)\n"
    "  --help           this text\n"
    "  --version        the version\n";

int main(int argc, char **argv) {
    // A non-negative result is the exit status for a run that asked for help or the version; a
    // negative one lets the arguments be parsed.
    int answered = answerHelpOrVersion(argc, argv, "mapc", HELP);
    if (answered >= 0) return answered;
    std::string legendPath;
    bool toTmx = false;
    std::vector<const char *> paths;
    // Options and paths may come in any order, and a repeated --legend keeps the last file. A
    // --legend with nothing after it is kept as a path, so the count check below refuses it.
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--tmx") == 0)
            toTmx = true;
        else if (std::strcmp(argv[i], "--legend") == 0 && i + 1 < argc)
            legendPath = argv[++i];
        else
            paths.push_back(argv[i]);
    }
    // Status 2 marks a wrong command line, apart from the 1 that compileLevel returns after a
    // fault it has reported.
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: mapc [--tmx] [--legend LEGEND.txt] SOURCE(.txt|.tmx|.bin) OUT\n");
        return 2;
    }
    return compileLevel(paths[0], paths[1], toTmx, legendPath);
}
