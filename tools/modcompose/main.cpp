// modcompose: turns a text score into a 4-channel ProTracker module.
//
//   modcompose SCORE.txt OUT.mod
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "score.h"
#include "cli.h"

// Reads the whole file as raw bytes; an open failure becomes a runtime_error that main reports
// with the score path.
static std::string readText(const char *path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the score");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream state is checked only after the write, so a failed open and a short write both end in
// the same exception.
static void writeBytes(const char *path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write((const char *)bytes.data(), (std::streamsize)bytes.size());
    if (!out) throw std::runtime_error("cannot write the module");
}

static const char HELP[] =
    "Usage: modcompose SCORE.txt OUT.mod\n"
    "Turns a text score into a 4-channel ProTracker module.\n"
    "\n"
    "  --help       this text\n"
    "  --version    the version\n";

int main(int argc, char **argv) {
    // A negative result means neither flag was given; any other value is the exit status to return
    // at once.
    int answered = answerHelpOrVersion(argc, argv, "modcompose", HELP);
    if (answered >= 0) return answered;
    if (argc != 3) {
        std::fprintf(stderr, "usage: modcompose SCORE.txt OUT.mod\n");
        return 2;
    }
    try {
        // Any std::exception from parsing, arranging, serialising or writing ends in exit status 1
        // with the score path in the message.
        Score score = parseScore(readText(argv[1]));
        std::vector<uint8_t> bytes = writeModule(arrangeScore(score));
        writeBytes(argv[2], bytes);
        std::printf("%s: %zu bytes, %.1f s\n", argv[2], bytes.size(), scoreSeconds(score));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "modcompose: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
