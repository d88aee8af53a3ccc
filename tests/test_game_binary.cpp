// Runs the real game binary headless and checks what a player or packager sees.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GameBinary : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/glumpbinXXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    // runs the game in dir with the given arguments; returns its exit status
    int runGame(const std::string &args) { return runIn(std::string(GLUMP_BINARY) + " " + args); }
    // a program started in dir, given at most 10 s (status 124 when it was still running)
    int runIn(const std::string &command) {
        std::string cmd = "cd " + dir + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 10 " +
                          command + " >out.txt 2>err.txt </dev/null";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string out() { return readFile(dir + "/out.txt"); }
    std::string err() { return readFile(dir + "/err.txt"); }
};

TEST_F(GameBinary, HelpPrintsTheTwelveLinesAndLeaves) {
    EXPECT_EQ(runGame("-fs -h -t"), 0);
    EXPECT_EQ(out(),
              "-w : window mode (not fullscreen)\n"
              "-fs : fullscreen (-x2 automatically added)\n"
              "-x1 : no zoom\n"
              "-x2 : zoom with no antialiasing\n"
              "-s2x: zoom with Scale2X algorithm\n"
              "-sl2: zoom with Scanline algorithm\n"
              "-bl2: zoom with Bilinear algorithm\n"
              "-aa : zoom with antialiasing\n"
              "-50HZ: run at 50hz\n"
              "-b16 : 16 bits video mode\n"
              "-b24 : 24 bits video mode (may be useful if fade in/fade out looks crappy)\n"
              "-h : help\n");
    EXPECT_EQ(err(), "");
}

// The options of one table of the README's "Command line" section, as written there.
std::vector<std::string> readmeOptions(const std::string &tableHeading) {
    std::string readme = readFile(std::string(GLUMP_SOURCE_DIR) + "/README.md");
    size_t at = readme.find("## Command line");
    size_t table = readme.find(tableHeading, at);
    size_t end = readme.find("\n\n", readme.find("|---", table));
    std::vector<std::string> options;
    std::istringstream lines(readme.substr(table, end - table));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `-", 0) != 0) continue;
        std::string cell = line.substr(2, line.find(" |", 2) - 2);
        // "`-b16`, `-b24`" and "`--record FILE`" name -b16, -b24 and --record
        for (size_t tick = cell.find('`'); tick != std::string::npos; tick = cell.find('`', tick + 1)) {
            size_t close = cell.find('`', tick + 1);
            std::string option = cell.substr(tick + 1, close - tick - 1);
            options.push_back(option.substr(0, option.find(' ')));
            tick = close;
        }
    }
    return options;
}

// Where the help line of an option starts ("-s2x: ..." or "--record FILE : ..."), or npos.
size_t lineOf(const std::string &help, const std::string &option) {
    for (size_t at = help.find("\n" + option); at != std::string::npos;
         at = help.find("\n" + option, at + 1)) {
        char next = help[at + 1 + option.size()];
        if (next == ' ' || next == ':') return at;
    }
    return std::string::npos;
}

TEST_F(GameBinary, LongHelpListsEveryOptionAndLeavesBeforeAnyWindow) {
    // in this empty folder the game itself would stop at once for want of its archives
    for (const char *args : {"--help", "-fs --help -t", "--record --help"}) {
        EXPECT_EQ(runGame(args), 0) << args;
        EXPECT_EQ(err(), "") << args;
    }
    std::string help = out();
    EXPECT_EQ(help.rfind("Usage: glump4", 0), 0u) << help;
    size_t section = help.find("\nFor level designers");
    ASSERT_NE(section, std::string::npos) << help;
    std::vector<std::string> player = readmeOptions("| option | effect |");
    std::vector<std::string> developer = readmeOptions("For level designers");
    ASSERT_GE(player.size(), 14u);
    ASSERT_GE(developer.size(), 6u);
    for (const std::string &option : player) {
        size_t line = lineOf(help, option);
        EXPECT_LT(line, section) << option << " is not among the player's options:\n" << help;
    }
    for (const std::string &option : developer) {
        size_t line = lineOf(help, option);
        EXPECT_NE(line, std::string::npos) << option << " is missing:\n" << help;
        EXPECT_GT(line, section) << option << " is not in the developers' section";
    }
}

TEST_F(GameBinary, VersionIsOneLineAndNoGame) {
    for (const char *args : {"--version", "-w --version", "--replay --version"}) {
        EXPECT_EQ(runGame(args), 0) << args;
        EXPECT_EQ(out(), "glump4 (GLUMP 4) 1.05\n") << args;
        EXPECT_EQ(err(), "") << args;
    }
}

TEST_F(GameBinary, EveryToolAnswersHelpAndVersion) {
    const char *const tools[] = {"gfxbuild/gfxbuild",     "levelshot/levelshot", "mapc/mapc",
                                 "modcompose/modcompose", "qpkpack/qpkpack",     "routec/routec",
                                 "sfxsynth/sfxsynth",     "tiledset/tiledset",   "shotpng/shotpng"};
    for (const char *tool : tools) {
        std::string path = std::string(GLUMP_BUILD_DIR) + "/tools/" + tool;
        std::string name = std::string(tool).substr(std::string(tool).find('/') + 1);
        // among other arguments too, which are then never acted on
        for (const char *args : {" --help", " in.txt out.bin --help"}) {
            EXPECT_EQ(runIn(path + args), 0) << tool << args;
            EXPECT_EQ(out().rfind("Usage: " + name + " ", 0), 0u) << tool << args << ": " << out();
            EXPECT_NE(out().find("--version"), std::string::npos) << tool;
            EXPECT_EQ(err(), "") << tool << args;
        }
        EXPECT_FALSE(std::ifstream(dir + "/out.bin").good()) << tool;
        EXPECT_EQ(runIn(path + " --version"), 0) << tool;
        EXPECT_EQ(out(), name + " (GLUMP 4) 1.05\n") << tool;
    }
}

TEST_F(GameBinary, AMissingPictureEndsTheGameWithStatusOne) {
    // fonts present, logo missing: start-up stops right after the fonts
    std::string build = GLUMP_BUILD_DIR;
    std::string pack = build + "/tools/qpkpack/qpkpack " + dir + "/data/gfx.qpk " + build +
                       "/stage/gfx/font.bmp " + build + "/stage/gfx/fontbig.bmp";
    ASSERT_EQ(std::system(("mkdir -p " + dir + "/data && " + pack).c_str()), 0);
    EXPECT_EQ(runGame("-t"), 1);
    EXPECT_NE(err().find("Error loading gfx file"), std::string::npos) << err();
    EXPECT_NE(err().find("logo"), std::string::npos) << err();
}

TEST_F(GameBinary, NoArchivesAtAllIsAClearError) {
    EXPECT_EQ(runGame(""), 1);
    EXPECT_NE(err().find("Error loading gfx file: font"), std::string::npos) << err();
}

TEST_F(GameBinary, AnOptionWithoutItsValueStopsWithItsName) {
    const char *const cases[][2] = {{"--record -t", "--record"}, {"-w --replay", "--replay"},
                                    {"--level --fast", "--level"}, {"--shot", "--shot"},
                                    {"--trace -x1", "--trace"}};
    for (const auto &c : cases) {
        EXPECT_EQ(runGame(c[0]), 1) << c[0];
        EXPECT_EQ(err(), "glump4: option " + std::string(c[1]) + " needs a value\n") << c[0];
        EXPECT_FALSE(std::ifstream(dir + "/-t").good()) << c[0];
    }
}

}  // namespace
