// What happens between levels, played through the real game binary with recordings: the bonus
// count and the savegame after a finished level, game over with the name entry and the continue
// question, a quit that skips the hiscores, continuing a saved game in a later run, and the
// ending after the last level.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "flow/savegame.h"
#include "gfx/bmp.h"
#include "hiscore/hiscores.h"
#include "input/config.h"
#include "input/folders.h"
#include "replay_fixture.h"
#include "world/state.h"

namespace {

using namespace replay_fixture;

enum { UP = 273 };

// start at column 2, one star, then the door: the door is reached at poll 92 when the start
// phase is cut at poll 10 and right is held from poll 20; the bonus count then takes polls 92 to
// 451 and the next level starts with poll 452
std::string doorMap() {
    std::vector<Cell> cells = {{2, 10, START}, {5, 10, STAR}};
    addDoor(&cells, 10, 9);
    return levelBytes(30, cells);
}

// start at column 2, a star, then spikes: every life eats the star and dies
std::string spikeMap() {
    std::vector<Cell> cells = {{2, 10, START}, {4, 10, STAR}, {8, 10, SPIKES}};
    addDoor(&cells, 20, 9);
    return levelBytes(30, cells);
}

// start at column 2, a star, then a pit: a fall leaves the hero out of play for a while
std::string pitMap() {
    std::vector<Cell> cells = {{2, 10, START}, {4, 10, STAR}, {7, 11, 0}, {8, 11, 0}};
    addDoor(&cells, 20, 9);
    return levelBytes(30, cells);
}

// a title map no wider than the screen does not scroll, so the hiscore view stands still
std::string stillTitle() { return levelBytes(20, {}); }

// one line of a recording at its poll
struct Input {
    int poll;
    std::string line;
};

Input down(int poll, int key) {
    return {poll, "k " + std::to_string(poll) + " 1 " + std::to_string(key) + " 0"};
}
Input up(int poll, int key) {
    return {poll, "k " + std::to_string(poll) + " 0 " + std::to_string(key) + " 0"};
}
Input clickAt(int poll, int x, int y) {
    return {poll,
            "m " + std::to_string(poll) + " 1 " + std::to_string(x) + " " + std::to_string(y)};
}
Input closeWindow(int poll) { return {poll, "q " + std::to_string(poll)}; }

using Inputs = std::vector<Input>;

Inputs operator+(Inputs a, const Inputs &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Inputs tap(int poll, int key) { return {down(poll, key), up(poll + 1, key)}; }

// a recording started with --level (0: through the intro screens and the title), or of the
// test map
std::string recordingOf(int level, Inputs inputs, int end, bool test = false) {
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const Input &a, const Input &b) { return a.poll < b.poll; });
    std::string out = "GLUMP4 REPLAY 1\nseed 99\nlevel " + std::to_string(level) + "\ntest " +
                      std::to_string(test) + "\n";
    for (const Input &i : inputs) out += i.line + "\n";
    return out + "end " + std::to_string(end) + "\n";
}

// cut the start phase short, then walk right for good
Inputs walkToTheDoor() { return tap(10, CTRL) + Inputs{down(20, RIGHT)}; }

// three lives walked into the spikes, 240 polls a life; the game is over from poll 706
Inputs threeDeaths() {
    Inputs in;
    for (int life = 0; life < 3; life++)
        in = in + tap(10 + 240 * life, CTRL) +
             Inputs{down(20 + 240 * life, RIGHT), up(100 + 240 * life, RIGHT)};
    return in;
}

// from a run started without --level: one key ends each intro screen, start on the title opens
// the menu with the savegame's choice highlighted, start again takes it
Inputs throughTheTitle() {
    return tap(160, RETURN) + tap(170, RETURN) + tap(180, RETURN) + tap(240, RETURN) +
           tap(250, RETURN);
}

// the rows in which two screenshots differ
std::set<int> differingRows(const std::string &a, const std::string &b) {
    std::set<int> rows;
    Bitmap sa, sb;
    const char *why = nullptr;
    if (loadBmpFile(a.c_str(), &sa, &why) != 0 || loadBmpFile(b.c_str(), &sb, &why) != 0 ||
        sa.w != sb.w || sa.h != sb.h || sa.bitsPerPixel != sb.bitsPerPixel) {
        rows.insert(-1);
    } else {
        for (int y = 0; y < sa.h; y++)
            if (!std::equal(sa.rgb.begin() + y * sa.w, sa.rgb.begin() + (y + 1) * sa.w,
                            sb.rgb.begin() + y * sb.w))
                rows.insert(y);
    }
    return rows;
}

class LevelEndReplay : public PlayReplay {
  protected:
    std::filesystem::path previous;

    void SetUp() override {
        PlayReplay::SetUp();
        previous = std::filesystem::current_path();
        configFolder = nullptr;
        saveFolder = nullptr;
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        fruitType = simplyGo = xtraLife = xtraTime = skipX = -1;
        PlayReplay::TearDown();
    }

    // the maps archive: the still title and the given levels by number
    void writeMaps(const std::map<int, std::string> &levels) {
        std::string cmd =
            std::string(GLUMP_BUILD_DIR) + "/tools/qpkpack/qpkpack " + dir + "/data/maps.qpk";
        std::map<int, std::string> all = levels;
        all[0] = stillTitle();
        for (const auto &l : all) {
            char name[32];
            std::snprintf(name, sizeof name, "glump4%02d.bin", l.first);
            write(name, l.second);
            cmd += " " + dir + "/" + name;
        }
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // game code run in the game's folder, where its files are
    template <typename F>
    void inGameFolder(F f) {
        std::filesystem::current_path(dir);
        f();
        std::filesystem::current_path(previous);
    }

    // every row a player's "AAA" with the given score
    void writeTable(int points) {
        inGameFolder([points] {
            for (HiscoreEntry &e : hiscores) {
                std::memset(&e, 0, sizeof e);
                std::strcpy(e.name, "AAA");
                e.source = HISCORE_PLAYER;
                e.score = points;
            }
            saveBuffer();
        });
    }

    HiscoreEntry tableRow(int row) {
        inGameFolder([] { loadHiscores(0); });
        return hiscores[row];
    }

    int savedLevel() {
        int v = -1;
        inGameFolder([&v] { v = loadGame(); });
        return v;
    }

    void writeSavegame(int reached) {
        inGameFolder([reached] {
            level = reached + 1;
            saveGame();
        });
    }

    std::string run(int level, const Inputs &inputs, int end, const std::string &extra = "") {
        int status;
        std::string summary = play(recordingOf(level, inputs, end), extra, &status);
        EXPECT_EQ(status, 0) << read("err.txt");
        return summary;
    }

    // the title's hiscore view, 32 polls apart: only the given row changes, it blinks
    void expectBlinkingRow(int rank) {
        std::set<int> rows = differingRows(dir + "/view1.bmp", dir + "/view2.bmp");
        ASSERT_FALSE(rows.empty()) << "the new row does not blink";
        int top = 48 + 18 * rank;
        EXPECT_GE(*rows.begin(), top);
        EXPECT_LT(*rows.rbegin(), top + 16);
    }
};

TEST_F(LevelEndReplay, TheCountAfterLevelOneIgnoresEveryKeyThenSavesAndStartsLevelTwo) {
    writeMaps({{1, doorMap()}, {2, doorMap()}});
    // right stays held; every other key, a click, and a start let go with the count's last poll
    Inputs busy = walkToTheDoor() + tap(150, RETURN) + tap(200, CTRL) + tap(250, ESCAPE) +
                  tap(300, LEFT) + tap(350, UP) + Inputs{clickAt(400, 100, 100)} + tap(450, RETURN);
    // the star (1) and 178 whole seconds of energy (10720 frames) cross a hundred, three lives
    // add three, and the crossed hundred gives the fourth life
    EXPECT_EQ(run(1, busy, 451), "level 1 score 182 lives 4 stars 0 completed no polls 451\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/savegame.dat")) << "saved before the count ended";
    EXPECT_EQ(run(1, busy, 452), "level 2 score 182 lives 4 stars 1 completed no polls 452\n");
    EXPECT_EQ(read("savegame.dat").size(), 4u);
    EXPECT_EQ(savedLevel(), 1);
}

struct GameOverCase {
    const char *what;
    Inputs answer;  // given at poll 810 on "CONTINUE?"
    const char *summary;
    bool watchHiscores;  // the title's hiscore view is watched for the blinking row
};

void PrintTo(const GameOverCase &c, std::ostream *os) { *os << c.what; }

class GameOverWithAHiscore : public LevelEndReplay,
                             public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOverWithAHiscore, AsksForTheNameThenWhetherToContinue) {
    writeMaps({{1, spikeMap()}});
    writeTable(0);
    // start ends "GAME OVER!"; up and start spell "B" in the name entry; then the answer
    Inputs inputs =
        threeDeaths() + tap(750, RETURN) + tap(770, UP) + tap(790, RETURN) + GetParam().answer;
    std::string shots = GetParam().watchHiscores ? "--shot 830:view1.bmp --shot 862:view2.bmp" : "";
    EXPECT_EQ(run(1, inputs, 900, shots), GetParam().summary);
    HiscoreEntry best = tableRow(0);
    EXPECT_STREQ(best.name, "B");
    EXPECT_EQ(best.score, 3);
    if (GetParam().watchHiscores) expectBlinkingRow(0);
}

// A signal ends the game over: during the name entry the name as far as it was spelt is entered;
// before the entry began nothing is, as after a quit.
TEST_F(LevelEndReplay, ASignalKeepsTheNameSpeltSoFarAndNoRowBeforeTheEntry) {
    writeMaps({{1, spikeMap()}});
    // no input after the last one given: the game waits there until the signal
    const struct {
        const char *when;
        Inputs after;
        int signalledAfter;
        const char *name;
        int score;
    } cases[] = {{"under GAME OVER!", {}, 730, "", 0},
                 {"with B spelt", tap(750, RETURN) + tap(770, UP), 785, "B", 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        writeTable(0);
        std::remove((dir + "/ready.bmp").c_str());
        Inputs inputs = threeDeaths() + c.after;
        ASSERT_EQ(playUntilSignalled(recordingOf(1, inputs, 100000000), c.signalledAfter, SIGTERM), 0)
            << read("err.txt");
        HiscoreEntry best = tableRow(0);
        EXPECT_EQ(best.score, c.score);
        if (*c.name) {
            EXPECT_STREQ(best.name, c.name);
        }
    }
}

const char *const TITLE = "level 0 score 0 lives 3 stars 0 completed no polls 900\n";
const char *const LEVEL_AGAIN = "level 1 score 0 lives 3 stars 1 completed no polls 900\n";

INSTANTIATE_TEST_SUITE_P(
    Answers, GameOverWithAHiscore,
    ::testing::Values(
        GameOverCase{"right: the title's hiscores", tap(810, RIGHT), TITLE, true},
        GameOverCase{"left: the level again", tap(810, LEFT), LEVEL_AGAIN, false},
        GameOverCase{"a click on the right half", {clickAt(810, 160, 100)}, TITLE, true},
        GameOverCase{"a click on the left half", {clickAt(810, 159, 100)}, LEVEL_AGAIN, false}));

TEST_F(LevelEndReplay, LosingTheLastLifeOnTheTestMapIsGameOverToo) {
    write("maps/test.bin", spikeMap());
    // the credits end with the first key; the test map's start phase takes 181 polls, so each
    // life walks into the spikes 200 polls after it began, and the game is over at poll 1247
    Inputs inputs = tap(1, RETURN);
    for (int life = 0; life < 3; life++)
        inputs = inputs + Inputs{down(200 + 420 * life, RIGHT), up(300 + 420 * life, RIGHT)};
    // start ends "GAME OVER!", left answers "CONTINUE?" with yes
    inputs = inputs + tap(1300, RETURN) + tap(1320, LEFT);
    int status;
    std::string summary = play(recordingOf(0, inputs, 1400, true), "", &status);
    EXPECT_EQ(status, 0) << read("err.txt");
    EXPECT_EQ(summary, "level -1 score 0 lives 3 stars 1 completed no polls 1400\n");
}

struct QuitCase {
    const char *what;
    Inputs play;
    int closeAt;
    const char *waiting;  // the summary 30 polls after the window was closed
};

void PrintTo(const QuitCase &c, std::ostream *os) { *os << c.what; }

class QuitDuringPlay : public LevelEndReplay, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitDuringPlay, AsksFirstAndNeverEntersTheHiscores) {
    writeMaps({{1, pitMap()}});
    writeTable(0);
    std::string table = read("hiscores.dat");
    const QuitCase &c = GetParam();
    Inputs inputs = c.play + Inputs{closeWindow(c.closeAt)};
    EXPECT_EQ(run(1, inputs, c.closeAt + 30), c.waiting) << "the quit is not asked for";
    std::string summary = run(1, inputs + tap(c.closeAt + 30, LEFT), c.closeAt + 100);
    EXPECT_EQ(summary, "level 0 score 0 lives 3 stars 0 completed no polls " +
                           std::to_string(c.closeAt + 100) + "\n");
    EXPECT_EQ(read("hiscores.dat"), table) << "a quit must not enter the score";
}

// three falls into the pit, 120 polls a life; the first two waits are cut short by a jump, the
// last fall leaves the hero out of play from poll 322
Inputs threeFalls() {
    Inputs in;
    for (int life = 0; life < 3; life++) {
        int b = 120 * life;
        in = in + tap(10 + b, CTRL) + Inputs{down(20 + b, RIGHT), up(60 + b, RIGHT)};
        if (life < 2) in = in + tap(100 + b, CTRL);
    }
    return in;
}

INSTANTIATE_TEST_SUITE_P(
    Moments, QuitDuringPlay,
    ::testing::Values(QuitCase{"after the star",
                               tap(10, CTRL) + Inputs{down(20, RIGHT), up(45, RIGHT)}, 50,
                               "level 1 score 1 lives 3 stars 0 completed no polls 80\n"},
                      // the jump typed with the close ends the last life's wait: the life would be
                      // over next frame, but the quit comes first
                      QuitCase{"as the wait after the last life is cut short",
                               threeFalls() + tap(339, CTRL), 340,
                               "level 1 score 3 lives 1 stars 0 completed no polls 370\n"}));

struct ContinueCase {
    const char *what;
    bool finishLevelOneFirst;
    const char *summary;
};

void PrintTo(const ContinueCase &c, std::ostream *os) { *os << c.what; }

class ContinueInALaterRun : public LevelEndReplay,
                            public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueInALaterRun, StartsAfterTheLastFinishedLevel) {
    writeMaps({{1, doorMap()}, {2, doorMap()}});
    if (GetParam().finishLevelOneFirst) run(1, walkToTheDoor(), 452);
    // one more start ends the first story page
    EXPECT_EQ(run(0, throughTheTitle() + tap(260, RETURN), 300), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(
    Savegames, ContinueInALaterRun,
    ::testing::Values(
        // CONTINUE is highlighted: level 2 after the last story page alone, its star in place
        ContinueCase{"after level 1 was finished", true,
                     "level 2 score 0 lives 3 stars 1 completed no polls 300\n"},
        // NEW GAME is highlighted: the second of four story pages is showing
        ContinueCase{"without a savegame", false,
                     "level 1 score 0 lives 3 stars 0 completed no polls 300\n"}));

struct StoryCase {
    const char *what;
    Inputs inputs;  // on the story pages of a new game, from poll 260
    const char *summary;
};

void PrintTo(const StoryCase &c, std::ostream *os) { *os << c.what; }

class StoryPages : public LevelEndReplay, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(StoryPages, EachWaitsForItsOwnKeyOrClick) {
    writeMaps({{1, doorMap()}});
    EXPECT_EQ(run(0, throughTheTitle() + GetParam().inputs, 300), GetParam().summary);
}

// level 1 is under way once its star is counted; before, a page still shows
const char *const FOURTH_PAGE = "level 1 score 0 lives 3 stars 0 completed no polls 300\n";

INSTANTIATE_TEST_SUITE_P(
    NewGame, StoryPages,
    ::testing::Values(
        StoryCase{"a click ends one page only",
                  Inputs{clickAt(260, 100, 100)} + tap(270, RETURN) + tap(280, RETURN),
                  FOURTH_PAGE},
        StoryCase{"start let go in two polls running ends one page",
                  Inputs{down(260, RETURN), up(261, RETURN), down(261, RETURN), up(262, RETURN)} +
                      tap(270, RETURN) + tap(280, RETURN),
                  FOURTH_PAGE},
        StoryCase{"four keys, four pages",
                  tap(260, RETURN) + tap(270, RETURN) + tap(280, RETURN) + tap(290, RETURN),
                  "level 1 score 0 lives 3 stars 1 completed no polls 300\n"},
        StoryCase{"closing the window goes back to the title",
                  {closeWindow(260)},
                  "level 0 score 0 lives 3 stars 0 completed no polls 300\n"}));

struct EndingCase {
    const char *what;
    Inputs inputs;
    int end;
    int level;  // 11 while the closing pictures or the name entry show, 0 on the title
};

void PrintTo(const EndingCase &c, std::ostream *os) { *os << c.what; }

class ContinueAfterTheLastLevel : public LevelEndReplay,
                                  public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ContinueAfterTheLastLevel, GoesToTheClosingPictures) {
    writeMaps({{1, doorMap()}});
    writeSavegame(10);
    const EndingCase &c = GetParam();
    std::string summary = run(0, throughTheTitle() + c.inputs, c.end);
    EXPECT_EQ(summary, "level " + std::to_string(c.level) +
                           " score 0 lives 3 stars 0 completed no polls " + std::to_string(c.end) +
                           "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ContinueAfterTheLastLevel,
    ::testing::Values(EndingCase{"the first picture ended", tap(260, RETURN), 268, 11},
                      EndingCase{"both pictures ended", tap(260, RETURN) + tap(270, RETURN), 300,
                                 0},
                      EndingCase{"one click ends both", {clickAt(260, 100, 100)}, 268, 0}));

struct LastLevelCase {
    const char *what;
    int tableScore;      // of every row before the game
    Inputs inputs;       // after the door: the count ends with poll 451
    const char *name;    // of the best row afterwards
    bool watchHiscores;  // the title's hiscore view is watched for the blinking row
};

void PrintTo(const LastLevelCase &c, std::ostream *os) { *os << c.what; }

class FinishingTheLastLevel : public LevelEndReplay,
                              public ::testing::WithParamInterface<LastLevelCase> {};

TEST_P(FinishingTheLastLevel, ShowsTheEndingAndTheNameEntryThenTheTitle) {
    const LastLevelCase &c = GetParam();
    writeMaps({{10, doorMap()}});
    writeTable(c.tableScore);
    bool entered = c.tableScore < 182;
    std::string shots = c.watchHiscores ? "--shot 520:view1.bmp --shot 552:view2.bmp" : "";
    EXPECT_EQ(run(10, walkToTheDoor() + c.inputs, 560, shots),
              "level 0 score 0 lives 3 stars 0 completed yes polls 560\n");
    HiscoreEntry best = tableRow(0);
    EXPECT_STREQ(best.name, c.name);
    EXPECT_EQ(best.score, entered ? 182 : c.tableScore);
    EXPECT_FALSE(std::filesystem::exists(dir + "/savegame.dat"))
        << "nothing follows the last level";
    if (!shots.empty()) expectBlinkingRow(0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, FinishingTheLastLevel,
    ::testing::Values(LastLevelCase{"start ends each picture and the entry", 0,
                                    tap(470, RETURN) + tap(480, RETURN) + tap(490, RETURN), "A",
                                    true},
                      LastLevelCase{"a click in the first picture ends both", 0,
                                    Inputs{clickAt(470, 100, 100)} + tap(480, RETURN), "A", true},
                      LastLevelCase{"a click during the count ends both", 0,
                                    Inputs{clickAt(300, 100, 100)} + tap(470, RETURN), "A", false},
                      LastLevelCase{"a score too low for the table", 5000,
                                    tap(470, RETURN) + tap(480, RETURN), "AAA", false},
                      LastLevelCase{"closing the window only skips the pictures", 0,
                                    Inputs{closeWindow(470)} + tap(480, RETURN), "A", false}));

}  // namespace
