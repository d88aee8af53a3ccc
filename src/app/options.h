#ifndef GLUMP_APP_OPTIONS_H
#define GLUMP_APP_OPTIONS_H

// What the command line asks for. Fields start from the current settings; a later option
// overrides an earlier one.
struct CommandLine {
    int fs;
    int scalingMethod;
    int bpp;
    int fiftyHz;
    int test;
    int help;          // HELP_*: a text to print before leaving, 0 for none
    const char *record;  // --record FILE
    const char *replay;  // --replay FILE
    int fast;            // --fast: no pacing waits, no skipped frames
    int fill;            // --fill: fill the screen keeping the shape, not whole multiples
    int level;           // --level N: 1..10, 0 = none
    const char *trace;   // --trace FILE: the hero and counters after every poll
    int shots;           // --shot N:FILE, as many as fit
    int shotPoll[16];
    const char *shotFile[16];
    const char *missingValue;  // the option given no value (or another option as its value)
    const char *unknown;       // the first argument that is no option, null for none
};

enum { MAX_SHOTS = 16 };
// -h prints the twelve lines it always did, --help every option, --version the version.
enum { HELP_SHORT = 1, HELP_FULL = 2, HELP_VERSION = 3 };

// Stops at the first option lacking its value, naming it in missingValue.
void parseCommandLine(int argc, char **argv, CommandLine *cmd);
// The twelve lines of -h; full: with a usage line before and every other option after them.
void printHelp(int full);
void printVersion();

// Set by a front end whose player is better told than ignored (the browser page, where a typo in
// the address would otherwise go unseen): an unknown argument then stops the game with the help.
extern int strictOptions;

#endif
