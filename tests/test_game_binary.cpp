// Runs the real game binary headless and checks what a player or packager sees.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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
    int runGame(const std::string &args) {
        std::string cmd = "cd " + dir + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                          GLUMP_BINARY + " " + args + " >out.txt 2>err.txt </dev/null";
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
