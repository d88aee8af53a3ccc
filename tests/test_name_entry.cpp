// The name entry after a game, fed with made-up key presses: spelling with up and down, moving
// with left and right, the repeat delay of a held control, who qualifies, and the row it writes
// into hiscores.dat.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "app/fps.h"
#include "app/shell.h"
#include "flow/name_entry.h"
#include "gfx/archive.h"
#include "gfx/font.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "hiscore/hiscores.h"
#include "input/config.h"
#include "input/events.h"
#include "input/folders.h"
#include "input/input.h"
#include "platform/platform.h"
#include "qpk_fixture.h"
#include "world/level.h"
#include "world/state.h"
#include "world_fixture.h"

namespace {

enum Key { RETURN = 13, ESC = 27, UP = 273, DOWN = 274, RIGHT = 275, LEFT = 276, CTRL = 306 };

InputEvent keyEvent(int type, int sym) {
    InputEvent e = {};
    e.type = type;
    e.key = sym;
    e.mod = KEYMOD_NONE;
    return e;
}

using Poll = std::vector<InputEvent>;

// What the player does, one input poll after another.
struct Script {
    std::vector<Poll> polls;
    Script &press(int key) {
        polls.push_back({keyEvent(EVENT_KEY_DOWN, key)});
        return *this;
    }
    Script &release(int key) {
        polls.push_back({keyEvent(EVENT_KEY_UP, key)});
        return *this;
    }
    Script &idle(int n) {
        for (int i = 0; i < n; i++) polls.push_back({});
        return *this;
    }
    // held for n polls, released at the next one
    Script &hold(int key, int n) { return press(key).idle(n - 1).release(key); }
    Script &tap(int key) { return hold(key, 1); }
    Script &taps(int key, int n) {
        for (int i = 0; i < n; i++) tap(key);
        return *this;
    }
};

// a stuck entry gets a start press after this many polls, and the process gives up later
const size_t GIVE_UP = 400;

std::vector<Poll> feed;
size_t pollsRead = 0;  // polls the entry has finished
size_t eventInPoll = 0;
bool pollOpen = false;
long framesDone = 0;           // frames paced by the test clock
std::vector<long> pollFrames;  // the frame each poll was made in
std::vector<bool> fileAtPoll;  // whether hiscores.dat existed when each poll began

int scriptedEvents(InputEvent *event) {
    if (!pollOpen) {
        pollOpen = true;
        pollFrames.push_back(framesDone);
        fileAtPoll.push_back(std::filesystem::exists("hiscores.dat"));
        if (pollsRead == GIVE_UP + 100) {
            std::fprintf(stderr, "the name entry never ends\n");
            std::abort();
        }
    }
    if (pollsRead < feed.size() && eventInPoll < feed[pollsRead].size()) {
        *event = feed[pollsRead][eventInPoll++];
        return 1;
    }
    pollOpen = false;
    eventInPoll = 0;
    pollsRead++;
    return 0;
}

// a clock that only moves when the frame pacing waits, one wait per frame
uint32_t clockNow = 0;
uint32_t testTicks() { return clockNow; }
void testWait(uint32_t until, uint32_t) {
    clockNow = until;
    framesDone++;
}
const PacingClock frameClock = {testTicks, testWait};

void setRow(int row, const char *name, int32_t points) {
    std::memset(hiscores[row].name, 0, sizeof hiscores[row].name);
    std::strncpy(hiscores[row].name, name, 8);
    hiscores[row].source = HISCORE_PLAYER;
    hiscores[row].score = points;
}

class NameEntry : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(openTestScreen(SCREEN_ONLY));
    }

    std::string folder;
    std::filesystem::path previous;
    Figure hero{};

    void SetUp() override {
        previous = std::filesystem::current_path();
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
        std::filesystem::current_path(folder);
        configFolder = nullptr;
        saveFolder = nullptr;
        setEventSource(scriptedEvents);
        setFastPacing(1);
        resetDefaultControls();
        lastKey = lastKeyTyped = lastMouse = 0;
        space = jump = left = right = crawl = 0;
        done = escape = paused = 0;
        cfgUp2Jump = 0;
        level = 1;
        lives = 0;
        step = 0;
        messageString[0] = 0;
        background = logo = nullptr;
        makeGrid(30);
        hero = Figure{};
        for (int r = 0; r < HISCORE_ROWS; r++) setRow(r, "AAA", 0);
        score = 50;
        feed.clear();
        pollFrames.clear();
        fileAtPoll.clear();
        pollsRead = eventInPoll = 0;
        pollOpen = false;
        framesDone = 0;
    }
    void TearDown() override {
        setEventSource(nullptr);
        setFastPacing(0);
        setPacingClock(nullptr);
        freeLevel();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        fruitType = simplyGo = xtraLife = xtraTime = skipX = -1;
    }

    // runs the entry on the script (then a rescuing start press, should it not end) and answers
    // the row it returned
    int enter(const Script &s) {
        feed = s.polls;
        feed.resize(GIVE_UP);
        feed.push_back({keyEvent(EVENT_KEY_DOWN, RETURN)});
        feed.push_back({keyEvent(EVENT_KEY_UP, RETURN)});
        int rank = checkHiscore(&hero);
        EXPECT_LT(pollsRead, GIVE_UP) << "the entry had to be ended by force";
        return rank;
    }

    // the name in the given row of the table as hiscores.dat holds it
    static std::string savedName(int rank) {
        std::memset(hiscores, 0, sizeof hiscores);
        loadHiscores(0);
        if (rank < 0 || rank >= HISCORE_ROWS) return "<no row>";
        return hiscores[rank].name;
    }
};

struct SpellCase {
    const char *what;
    Script script;
    const char *name;
};

void PrintTo(const SpellCase &c, std::ostream *os) { *os << c.what; }

class Spelling : public NameEntry, public ::testing::WithParamInterface<SpellCase> {};

TEST_P(Spelling, SavesTheLettersUpToTheCursor) {
    const SpellCase &c = GetParam();
    int rank = enter(c.script);
    EXPECT_EQ(rank, 0);
    EXPECT_EQ(hsRank, 0);
    EXPECT_EQ(savedName(rank), c.name);
    EXPECT_EQ(hiscores[0].score, 50);
    EXPECT_EQ(hiscores[1].score, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Spelling,
    ::testing::Values(
        SpellCase{"start at once", Script().tap(RETURN), "A"},
        SpellCase{"B, O, B",
                  Script().hold(UP, 1).tap(RIGHT).hold(UP, 14).tap(RIGHT).hold(UP, 1).tap(RETURN),
                  "BOB"},
        SpellCase{"down on A gives a space", Script().tap(DOWN).tap(RETURN), " "},
        SpellCase{"down on the space gives Z", Script().hold(DOWN, 2).tap(RETURN), "Z"},
        SpellCase{"up on Z gives a space", Script().hold(DOWN, 2).tap(UP).tap(RETURN), " "},
        SpellCase{"up on the space gives A, then B", Script().hold(DOWN, 2).hold(UP, 3).tap(RETURN),
                  "B"},
        SpellCase{
            "left and right again keep the letters, left at the first does nothing",
            Script().tap(UP).tap(RIGHT).hold(UP, 2).tap(LEFT).tap(LEFT).tap(UP).tap(RIGHT).tap(
                RETURN),
            "CC"},
        SpellCase{"jump and pause move right too", Script().tap(CTRL).tap(UP).tap(ESC).tap(RETURN),
                  "ABA"},
        SpellCase{"the letter under the cursor is the last one kept",
                  Script().taps(RIGHT, 2).taps(LEFT, 2).tap(RETURN), "A"},
        SpellCase{"a name ending in a space keeps it",
                  Script().tap(RIGHT).tap(UP).tap(RIGHT).tap(DOWN).tap(RETURN), "AB "}));

// B on every position, the cursor ending on the eighth
Script eightBs() {
    Script s;
    for (int i = 0; i < 7; i++) s.tap(UP).tap(RIGHT);
    return s.tap(UP);
}

TEST_F(NameEntry, ConfirmingTheEighthLetterSavesAtOnce) {
    Script s = eightBs().press(RIGHT);
    int rank = enter(s);
    EXPECT_EQ(pollsRead, s.polls.size())
        << "nothing more is read once the eighth letter is confirmed";
    EXPECT_EQ(savedName(rank), "BBBBBBBB");
}

TEST_F(NameEntry, WithStartHeldTheEighthLetterIsSavedWhenStartIsLetGo) {
    Script s = eightBs();
    s.polls.push_back({keyEvent(EVENT_KEY_DOWN, RETURN), keyEvent(EVENT_KEY_DOWN, RIGHT)});
    s.idle(3).release(RETURN);
    int rank = enter(s);
    EXPECT_EQ(pollsRead, s.polls.size());
    ASSERT_EQ(fileAtPoll.size(), s.polls.size());
    EXPECT_FALSE(fileAtPoll.back()) << "saved before start was let go";
    EXPECT_EQ(savedName(rank), "BBBBBBBB");
}

TEST_F(NameEntry, AHeldControlActsEveryElevenFramesAndNothingIsReadBetween) {
    setFastPacing(0);
    setPacingClock(&frameClock);
    int rank = enter(Script().hold(UP, 3).idle(2).tap(RETURN));
    EXPECT_EQ(savedName(rank), "D");
    ASSERT_GE(pollFrames.size(), 6u);
    // three steps while up is held; with nothing held the entry reads every frame
    EXPECT_EQ(std::vector<long>(pollFrames.begin(), pollFrames.begin() + 6),
              (std::vector<long>{0, 11, 22, 33, 34, 35}));
}

struct QualifyCase {
    int points;
    int rank;
};

class Qualifying : public NameEntry, public ::testing::WithParamInterface<QualifyCase> {};

TEST_P(Qualifying, OnlyAScoreAboveTheLastRowIsEntered) {
    for (int r = 0; r < HISCORE_ROWS; r++) setRow(r, "AAA", 1000 - 100 * r);
    score = GetParam().points;
    hsRank = 5;
    int rank = enter(Script().tap(RETURN));
    EXPECT_EQ(rank, GetParam().rank);
    EXPECT_EQ(hsRank, GetParam().rank);
    if (GetParam().rank < 0) {
        EXPECT_TRUE(pollFrames.empty()) << "no entry screen for a score that does not qualify";
        EXPECT_FALSE(std::filesystem::exists("hiscores.dat"));
    } else {
        EXPECT_EQ(savedName(rank), "A");
        EXPECT_EQ(hiscores[rank].score, GetParam().points);
    }
}

INSTANTIATE_TEST_SUITE_P(Scores, Qualifying,
                         ::testing::Values(QualifyCase{100, -1}, QualifyCase{101, 9},
                                           QualifyCase{200, 9}, QualifyCase{201, 8}));

}  // namespace
