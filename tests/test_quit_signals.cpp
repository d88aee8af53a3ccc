// The game ends when it is asked to from outside (a logout, a handheld's exit key, `timeout`,
// Ctrl+C): SIGTERM, SIGINT or SIGHUP end it from every screen within moments, with status 0,
// the replay's summary and a whole recording, keeping what leaving that screen keeps. A closed
// window ends the intro as it ends the title.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "replay_fixture.h"

namespace {

using namespace replay_fixture;

enum { UP = 273, DOWN = 274 };
const int NEVER = 100000000;  // an end poll no run reaches

std::string tapAt(int poll, int key) {
    return "k " + std::to_string(poll) + " 1 " + std::to_string(key) + " 0\nk " +
           std::to_string(poll + 1) + " 0 " + std::to_string(key) + " 0\n";
}

// taps at polls 160, 170, 180 leave the three intro screens; the title runs from poll 240
std::string introTaps(int screens) {
    std::string out;
    for (int i = 0; i < screens; i++) out += tapAt(160 + 10 * i, RETURN);
    return out;
}

// through the menu (start, three downs) into the options, two downs to the music volume,
// left lowers it to 95
std::string intoTheOptions() {
    std::string out = introTaps(3);
    const int keys[] = {RETURN, DOWN, DOWN, DOWN, RETURN, DOWN, DOWN, LEFT};
    int poll = 240;
    for (int key : keys) {
        out += tapAt(poll, key);
        poll += 15;
    }
    return out;
}

std::string header(int level) {
    return "GLUMP4 REPLAY 1\nseed 5\nlevel " + std::to_string(level) + "\ntest 0\n";
}

struct SignalCase {
    const char *where;
    int level;           // --level of the recording
    std::string inputs;  // its records
    int shotPoll;        // the signal comes once this poll is past
    int sig;
    const char *keeps;   // a file the game must have written, or ""
};

void PrintTo(const SignalCase &c, std::ostream *os) { *os << c.where; }

std::vector<SignalCase> signalCases() {
    return {
        {"the studio logo", 0, "", 20, SIGTERM, ""},
        {"the warning text", 0, introTaps(1), 175, SIGINT, ""},
        {"the credits text", 0, introTaps(2), 185, SIGHUP, ""},
        {"the title", 0, introTaps(3), 245, SIGTERM, ""},
        {"the first story page", 0, introTaps(3) + tapAt(240, RETURN) + tapAt(255, RETURN), 300, SIGTERM, ""},
        {"the options, a volume changed", 0, intoTheOptions(), 380, SIGTERM, "glump4.cfg"},
        {"the start phase of a level", 1, "", 30, SIGTERM, ""},
        {"play", 1, tapAt(10, CTRL), 60, SIGINT, ""},
        {"the pause menu", 1, tapAt(10, CTRL) + tapAt(30, ESCAPE), 60, SIGTERM, ""},
        {"the quit question", 1, tapAt(10, CTRL) + "q 30\n", 60, SIGTERM, ""},
        {"the bonus count", 1, tapAt(10, CTRL) + "k 20 1 275 0\n", 200, SIGTERM, "savegame.dat"},
    };
}

class QuitSignals : public PlayReplay, public ::testing::WithParamInterface<SignalCase> {
  protected:
    void SetUp() override {
        PlayReplay::SetUp();
        std::vector<Cell> cells = {{2, 10, START}, {5, 10, STAR}};
        addDoor(&cells, 10, 9);
        writeLevelOne(levelBytes(30, cells));
    }
};

TEST_P(QuitSignals, EndTheGameFromEveryScreen) {
    const SignalCase &c = GetParam();
    std::string rec = header(c.level) + c.inputs + "end " + std::to_string(NEVER) + "\n";
    int status = playUntilSignalled(rec, c.shotPoll, c.sig, 5, {"--record", "again.rec"});
    ASSERT_NE(status, -2) << "the game never reached poll " << c.shotPoll << ": " << read("err.txt");
    EXPECT_EQ(status, 0) << "still running 5 s after the signal, or failed: " << read("err.txt");
    EXPECT_EQ(read("err.txt"), "");
    // the replay's summary, as when it runs its course
    std::string out = read("out.txt");
    EXPECT_EQ(out.rfind("level ", 0), 0u) << out;
    EXPECT_EQ(out.find("polls " + std::to_string(NEVER)), std::string::npos) << out;
    // the recording made alongside is whole: its end line is written
    std::string again = read("again.rec");
    size_t last = again.rfind("\nend ");
    EXPECT_NE(last, std::string::npos) << again;
    EXPECT_EQ(again.back(), '\n');
    if (*c.keeps) {
        struct stat info;
        EXPECT_EQ(stat((dir + "/" + c.keeps).c_str(), &info), 0) << c.keeps << " was not kept";
    }
    // nothing half-written stays behind
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Screens, QuitSignals, ::testing::ValuesIn(signalCases()));

// The volume chosen in the options before the signal is what the file holds.
TEST_F(PlayReplay, ASignalInTheOptionsKeepsTheChangedSettings) {
    writeLevelOne(levelBytes(30, {{2, 10, START}}));
    std::string rec = header(0) + intoTheOptions() + "end " + std::to_string(NEVER) + "\n";
    ASSERT_EQ(playUntilSignalled(rec, 380, SIGTERM), 0) << read("err.txt");
    EXPECT_NE(read("glump4.cfg").find("mus_volume=95\n"), std::string::npos) << read("glump4.cfg");
}

// Closing the window during an intro screen ends the game there, as it does on the title:
// neither the screens after it nor the title come up.
TEST_F(PlayReplay, ClosingTheWindowDuringTheIntroEndsTheGame) {
    writeLevelOne(levelBytes(30, {{2, 10, START}}));
    const struct {
        const char *screen;
        std::string inputs;
        int closed;
    } cases[] = {
        {"the studio logo", "", 20},
        {"the warning text", introTaps(1), 175},
        {"the credits text", introTaps(2), 185},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        std::string rec = header(0) + c.inputs + "q " + std::to_string(c.closed) + "\nend 400\n";
        int status = 0;
        std::string summary = play(rec, "", &status);
        EXPECT_EQ(status, 0) << read("err.txt");
        EXPECT_EQ(summary, "level 0 score 0 lives 3 stars 0 completed no polls " +
                               std::to_string(c.closed) + "\n");
    }
}

}  // namespace
