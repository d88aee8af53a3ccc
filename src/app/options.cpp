// The command line: exact, case-sensitive options; anything else is ignored without a word (noted
// for strict front ends), but an option that needs a value and lacks one stops the game.
#include "app/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int strictOptions = 0;

static const char *const helpLines[] = {
    "-w : window mode (not fullscreen)",
    "-fs : fullscreen (-x2 automatically added)",
    "-x1 : no zoom",
    "-x2 : zoom with no antialiasing",
    "-s2x: zoom with Scale2X algorithm",
    "-sl2: zoom with Scanline algorithm",
    "-bl2: zoom with Bilinear algorithm",
    "-aa : zoom with antialiasing",
    "-50HZ: run at 50hz",
    "-b16 : 16 bits video mode",
    "-b24 : 24 bits video mode (may be useful if fade in/fade out looks crappy)",
    "-h : help",
};

// --help adds what -h never listed: the rest of the player's options, then those for level
// designers, demos and bug reports
static const char *const moreHelpLines[] = {
    "-t : test mode: play maps/test.bin from the working directory",
    "--fill : make the picture as large as the screen allows, not a whole multiple",
    "--help : this text",
    "--version : the version",
    "",
    "For level designers, demos and bug reports:",
    "--record FILE : record the random seed and every input event of the run",
    "--replay FILE : play a recording back instead of the real devices",
    "--fast : no frame pacing: no waits and no skipped frames",
    "--shot N:FILE : save the picture as a BMP after the N-th input poll (repeatable)",
    "--level N : start a new game directly at level N (1..10)",
    "--trace FILE : write the hero's position and the level's counters after every input poll",
};

void printHelp(int full) {
    if (full) std::printf("Usage: glump4 [OPTION]...\n");
    for (const char *line : helpLines) std::printf("%s\n", line);
    if (!full) return;
    for (const char *line : moreHelpLines) std::printf("%s\n", line);
}

void printVersion() { std::printf("glump4 (GLUMP 4) %s\n", GLUMP_VERSION); }

// The options that print a text and leave, with what they set in CommandLine::help.
struct TextOption {
    const char *name;
    int help;
};

static const TextOption textOptions[] = {
    {"-h", HELP_SHORT}, {"--help", HELP_FULL}, {"--version", HELP_VERSION}};

static const TextOption *findTextOption(const char *arg) {
    for (const TextOption &t : textOptions)
        if (std::strcmp(arg, t.name) == 0) return &t;
    return nullptr;
}

struct Flag {
    const char *name;
    int CommandLine::*field;
    int value;
};

static const Flag flags[] = {
    {"-fs", &CommandLine::fs, 1},
    {"-w", &CommandLine::fs, 0},
    {"-x1", &CommandLine::scalingMethod, 0},
    {"-x2", &CommandLine::scalingMethod, 1},
    {"-s2x", &CommandLine::scalingMethod, 2},
    {"-sl2", &CommandLine::scalingMethod, 3},
    {"-bl2", &CommandLine::scalingMethod, 4},
    {"-aa", &CommandLine::scalingMethod, 5},
    {"-50HZ", &CommandLine::fiftyHz, 1},
    {"-b16", &CommandLine::bpp, 16},
    {"-b24", &CommandLine::bpp, 24},
    {"--fast", &CommandLine::fast, 1},
    {"--fill", &CommandLine::fill, 1},
};

// "--shot N:FILE" saves the back buffer after the N-th input poll
static void addShot(CommandLine *cmd, const char *arg) {
    char *colon = nullptr;
    long poll = std::strtol(arg, &colon, 10);
    if (colon == arg || *colon != ':' || colon[1] == '\0' || poll < 0 || cmd->shots >= MAX_SHOTS)
        return;
    cmd->shotPoll[cmd->shots] = static_cast<int>(poll);
    cmd->shotFile[cmd->shots] = colon + 1;
    cmd->shots++;
}

static void takeRecord(CommandLine *cmd, const char *value) { cmd->record = value; }
static void takeReplay(CommandLine *cmd, const char *value) { cmd->replay = value; }
static void takeTrace(CommandLine *cmd, const char *value) { cmd->trace = value; }

static void takeLevel(CommandLine *cmd, const char *value) {
    int n = std::atoi(value);
    cmd->level = (n >= 1 && n <= 10) ? n : 0;
}

// The options followed by a value.
struct ValueOption {
    const char *name;
    void (*take)(CommandLine *cmd, const char *value);
};

static const ValueOption valueOptions[] = {
    {"--record", takeRecord}, {"--replay", takeReplay}, {"--trace", takeTrace},
    {"--shot", addShot},      {"--level", takeLevel},
};

static const ValueOption *findValueOption(const char *arg) {
    for (const ValueOption &v : valueOptions)
        if (std::strcmp(arg, v.name) == 0) return &v;
    return nullptr;
}

void parseCommandLine(int argc, char **argv, CommandLine *cmd) {
    for (int i = 1; i < argc && !cmd->help; i++) {
        const char *arg = argv[i];
        bool matched = false;
        for (const Flag &f : flags)
            if (std::strcmp(arg, f.name) == 0) {
                cmd->*f.field = f.value;
                matched = true;
            }
        if (matched) continue;
        const ValueOption *option = findValueOption(arg);
        if (option) {
            const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
            // help is never taken as a value, so it works anywhere
            if (value && findTextOption(value)) continue;
            // "--record -t" is a forgotten file name, not a file called "-t"
            if (!value || value[0] == '-') {
                cmd->missingValue = option->name;
                return;
            }
            option->take(cmd, value);
            i++;
        } else if (std::strcmp(arg, "-t") == 0) {
            cmd->scalingMethod = 0;
            cmd->fs = 0;
            cmd->bpp = 16;
            cmd->test = 1;
        } else if (const TextOption *text = findTextOption(arg)) {
            cmd->help = text->help;
        } else if (!cmd->unknown) {
            cmd->unknown = arg;
        }
    }
    // full screen always shows the doubled picture
    if (cmd->fs && cmd->scalingMethod == 0) cmd->scalingMethod = 1;
}
