// The play frame's own rules, watched from inside the game: the whole game runs in this process
// on small levels written here, its input comes from a script, and after every input poll the
// test notes where the hero stands, his air and energy, and every sound and tune the game
// asked for. Air in and out of water, the splash, drowning, starving and the wait after it,
// the tune of every level and of the title, and the sounds of the pause menu and the quit
// question.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "flow/play.h"
#include "flow/screen_kit.h"
#include "gfx/video.h"
#include "input/events.h"
#include "qpk_fixture.h"
#include "replay_fixture.h"
#include "sound/music.h"
#include "sound/sfx.h"
#include "world/state.h"

namespace {

using replay_fixture::Cell;
using replay_fixture::levelBytes;

enum Key { RETURN = 13, ESCAPE = 27, UP = 273, DOWN = 274, RIGHT = 275, LEFT = 276, CTRL = 306 };

enum { START = 65, LEVEL_WIDTH = 40, FULL_AIR = 620 };

// The game at the end of one input poll, that is before the world moves in that frame.
struct Seen {
    int level, lives, paused, alive, dying, deathAnim, x, y, air, energy;
    std::string message;
};

struct Heard {
    int frame;  // the poll of the frame that asked for it; 0 before the first poll
    int kind;   // HEARD_EFFECT or HEARD_TUNE
    int index;
    int loops;  // for a tune: the plays asked for
    int fadeIn;
};

struct KeyEvent {
    int poll;
    int down;
    int sym;
};

// a key tapped at poll p is released at p + 1, where the game sees it typed
std::vector<KeyEvent> tap(int poll, int sym) { return {{poll, 1, sym}, {poll + 1, 0, sym}}; }
std::vector<KeyEvent> hold(int from, int to, int sym) { return {{from, 1, sym}, {to, 0, sym}}; }

// thrown from the event source at the script's last poll: the only way out of the game's loop
// that leaves the process running
struct RunEnds {};

// what the event source plays and what the listener hears; one run at a time
struct Session {
    std::vector<KeyEvent> keys;
    size_t next = 0;
    int poll = 1;
    int endPoll = 0;
    int starvePoll = -1;  // from the end of this poll on only five frames of energy are left
    std::vector<Seen> seen{Seen{}};  // by poll, from 1
    std::vector<Heard> heard;
};

Session session;

Seen seeNow() {
    const Figure *h = currentHero();
    return Seen{level, lives, paused,  h->alive, h->dying, h->deathAnim,
                h->x,  h->y,  airLeft, timeLeft, messageString};
}

int scriptedEvents(InputEvent *e) {
    Session &s = session;
    if (s.next < s.keys.size() && s.keys[s.next].poll == s.poll) {
        const KeyEvent &k = s.keys[s.next++];
        *e = InputEvent{};
        e->type = k.down ? EVENT_KEY_DOWN : EVENT_KEY_UP;
        e->key = k.sym;
        return 1;
    }
    // the poll ends here
    if (s.poll == s.starvePoll) timeLeft = 5;
    s.seen.push_back(seeNow());
    if (s.poll >= s.endPoll) throw RunEnds{};
    s.poll++;
    return 0;
}

void hearSound(int kind, int index) {
    int fadeIn = mp_delta == 1 && mp_fade == 1;
    session.heard.push_back(Heard{session.poll - 1, kind, index, mpLoops, fadeIn});
}

class PlayFrame : public ::testing::Test {
protected:
    std::string dir, home;

    void SetUp() override {
        session = Session{};
        home = std::filesystem::current_path();
        dir = makeTempFolder();
        ASSERT_FALSE(dir.empty());
        std::filesystem::create_directory(dir + "/data");
        for (const char *archive : {"gfx", "sound", "music"}) {
            std::string name = std::string(archive) + ".qpk";
            std::filesystem::create_symlink(GLUMP_BUILD_DIR "/data/" + name, dir + "/data/" + name);
        }
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    // every level of the game as the same small map, level 1 as the one given
    void writeLevels(const std::vector<Cell> &levelOne) {
        std::vector<QpkEntryData> entries;
        for (int n = 0; n < LEVEL_COUNT; n++) {
            std::vector<Cell> cells = n == 1 ? levelOne : std::vector<Cell>{{2, 10, START}};
            std::string bytes = levelBytes(LEVEL_WIDTH, cells);
            entries.push_back({std::string(levelNames[n]) + ".bin",
                               std::vector<unsigned char>(bytes.begin(), bytes.end())});
        }
        ASSERT_TRUE(writeQpk(dir + "/data/maps.qpk", entries));
    }

    // Plays the given level from its start until endPoll, with the keys at their polls.
    void play(int startLevel, std::vector<KeyEvent> keys, int endPoll) {
        std::stable_sort(keys.begin(), keys.end(),
                         [](const KeyEvent &a, const KeyEvent &b) { return a.poll < b.poll; });
        session.keys = keys;
        session.endPoll = endPoll;
        setEventSource(scriptedEvents);
        setSoundListener(hearSound);
        level = 0;
        std::string number = std::to_string(startLevel);
        const char *argv[] = {"glump4", "--fast", "--level", number.c_str()};
        bool ended = false;
        try {
            runGame(4, const_cast<char **>(argv));
        } catch (const RunEnds &) {
            ended = true;
        }
        setSoundListener(nullptr);
        setEventSource(nullptr);
        stopTune();
        exitGame();
        // the exit is made for the end of the process: the next run must not free these again
        screen = fscreen = nullptr;
        ASSERT_TRUE(ended) << "the game left before the script's end";
    }

    std::vector<int> effectsIn(int frame) const {
        std::vector<int> out;
        for (const Heard &h : session.heard)
            if (h.kind == HEARD_EFFECT && h.frame == frame) out.push_back(h.index);
        return out;
    }
    std::vector<int> framesOf(int effect) const {
        std::vector<int> out;
        for (const Heard &h : session.heard)
            if (h.kind == HEARD_EFFECT && h.index == effect) out.push_back(h.frame);
        return out;
    }
    std::vector<Heard> tunes() const {
        std::vector<Heard> out;
        for (const Heard &h : session.heard)
            if (h.kind == HEARD_TUNE) out.push_back(h);
        return out;
    }
    // the first poll from `from` on at which the test holds
    template <typename Test>
    int firstPoll(int from, Test test) const {
        for (int p = from; p < static_cast<int>(session.seen.size()); p++)
            if (test(session.seen[p])) return p;
        return -1;
    }
};

// a jump cuts the start phase short, so the hero moves from poll 12 on
std::vector<KeyEvent> opening() { return tap(10, CTRL); }

std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// a pool of three water codes in the hero's row, ground everywhere below
const Cell POOL[] = {{6, 10, 85}, {7, 10, 146}, {8, 10, 163}};

std::vector<Cell> poolLevel() {
    std::vector<Cell> cells = {{2, 10, START}};
    cells.insert(cells.end(), std::begin(POOL), std::end(POOL));
    return cells;
}

// the hero's centre in one of the pool's cells
bool inPool(const Seen &s) {
    int cx = s.x + 8, cy = s.y + 8;
    if (cx < 0 || cy < 0 || cy > 191) return false;
    for (const Cell &c : POOL)
        if (c.col == cx / 16 && c.row == cy / 16) return true;
    return false;
}

TEST_F(PlayFrame, AirRunsOutUnderWaterAndComesBackTwiceAsFastAndEachDipSplashes) {
    writeLevels(poolLevel());
    // into the middle of the pool, a wait there, back out to the left, once right through it;
    // at last KILL GLUMP just right of the pool: dying, he drifts left into the water
    std::vector<KeyEvent> keys = opening() + hold(20, 60, RIGHT) + hold(102, 140, LEFT) +
                                 hold(150, 209, RIGHT) + tap(300, ESCAPE) + tap(310, LEFT) +
                                 tap(320, RETURN);
    play(1, keys, 600);
    const std::vector<Seen> &seen = session.seen;
    std::vector<int> dips, dipFrames;  // the frames the hero's centre entered the water; how long
    int lowest = FULL_AIR, wetWhileDying = 0;
    for (int p = 1; p + 1 < static_cast<int>(seen.size()) && seen[p + 1].lives == 3; p++) {
        const Seen &before = seen[p], &after = seen[p + 1];
        if (before.paused || after.paused || !before.alive) continue;  // no world update
        bool wet = inPool(after), breathes = after.alive && !after.dying;
        // under water he loses one frame of air a frame, out of it he gains two until his
        // lungs are full; a dying hero does not breathe
        int expected = wet ? std::max(before.air - 1, 0)
                           : breathes && before.air <= FULL_AIR - 2 ? before.air + 2 : before.air;
        ASSERT_EQ(after.air, expected) << "frame " << p << (wet ? " in" : " out of") << " the water"
                                       << (breathes ? "" : ", dying");
        if (wet && !inPool(before) && breathes) {
            dips.push_back(p);
            dipFrames.push_back(0);
        }
        if (wet && breathes) dipFrames.back()++;
        wetWhileDying += wet && !breathes;
        lowest = std::min(lowest, after.air);
    }
    ASSERT_EQ(dips.size(), 2u) << "the script dips into the pool twice";
    EXPECT_EQ(dipFrames[0] % 2, 1) << "the first dip lasts an odd number of frames";
    EXPECT_GT(wetWhileDying, 10) << "the dying hero drifts into the pool";
    EXPECT_LT(lowest, FULL_AIR - 40);
    EXPECT_EQ(framesOf(SFX_SPLASH), dips) << "one splash as the hero's centre enters the water";
    // an odd number of frames under water leaves the lungs one short of full: 619 stays 619
    EXPECT_EQ(seen[250].air, seen[300].air) << "the air settles";
    EXPECT_EQ(seen[300].air, FULL_AIR - 1);
    EXPECT_TRUE(tunes().size() == 1) << "no tune but the level's own";
}

TEST_F(PlayFrame, AHeroWhoStaysUnderWaterDrownsAndTheLevelStartsAgain) {
    writeLevels(poolLevel());
    play(1, opening() + hold(20, 60, RIGHT), 1000);
    int drowned = firstPoll(1, [](const Seen &s) { return s.dying; }) - 1;  // the frame
    ASSERT_GT(drowned, 0) << "the hero never drowned";
    const Seen &before = session.seen[drowned], &after = session.seen[drowned + 1];
    EXPECT_EQ(before.air, 1);
    EXPECT_EQ(after.air, 0);
    EXPECT_EQ(after.message, "DROWNED");
    EXPECT_EQ(after.deathAnim, 16) << "the drowning animation shows the death";
    EXPECT_EQ(after.alive, 1);
    EXPECT_EQ(effectsIn(drowned), std::vector<int>{SFX_AJ});
    EXPECT_EQ(framesOf(SFX_SPLASH).size(), 1u) << "a drowning hero does not splash again";
    // the air stays at nothing while he dies; the message is shown until he is gone
    int again = firstPoll(drowned, [](const Seen &s) { return s.lives == 2; });
    ASSERT_GT(again, drowned) << "the life was never lost";
    for (int p = drowned + 1; p < again; p++) {
        EXPECT_EQ(session.seen[p].air, 0) << p;
        EXPECT_EQ(session.seen[p].message, "DROWNED") << p;
    }
    EXPECT_GT(again - drowned, 64) << "the drowning animation plays out first";
    const Seen &restart = session.seen[again];
    EXPECT_EQ(restart.air, FULL_AIR);
    EXPECT_EQ(restart.alive, 1);
    EXPECT_EQ(restart.message, "");
    EXPECT_EQ(tunes().size(), 1u) << "the tune goes on after a lost life";
}

struct StarveCase {
    const char *name;
    int hurryAfter;  // frames after starving at which jump is tapped; 0: never
    int lostAfter;   // frames from the one he starved in to the poll that counts the life lost
};

TEST_F(PlayFrame, AStarvedHeroLeavesPlaySilentlyAndTheLifeEndsAfterTheWait) {
    static const StarveCase cases[] = {
        {"waiting", 0, 180},
        // typed one frame after the tap, it ends the wait in the frame after that
        {"jump cuts the wait short", 20, 22},
    };
    enum { STARVE_SET = 30, ENERGY_LEFT = 5 };
    writeLevels({{2, 10, START}});
    for (const StarveCase &c : cases) {
        SCOPED_TRACE(c.name);
        session = Session{};
        session.starvePoll = STARVE_SET;
        // energy 5 left as frame 30 begins: one less a frame, gone in frame 34
        int starved = STARVE_SET + ENERGY_LEFT - 1;
        std::vector<KeyEvent> keys = opening();
        if (c.hurryAfter) keys = keys + tap(starved + c.hurryAfter, CTRL);
        play(1, keys, starved + 200);
        for (int p = STARVE_SET + 1; p <= starved + 1; p++)
            ASSERT_EQ(session.seen[p].energy, session.seen[p - 1].energy - 1) << p;
        const Seen &after = session.seen[starved + 1];
        EXPECT_EQ(session.seen[starved].alive, 1);
        EXPECT_EQ(after.energy, 0);
        EXPECT_EQ(after.alive, 0) << "starved in frame " << starved;
        EXPECT_EQ(after.dying, 0);
        EXPECT_EQ(after.deathAnim, 0);
        EXPECT_EQ(after.message, "STARVED");
        EXPECT_TRUE(effectsIn(starved).empty()) << "starving makes no sound";
        int lost = firstPoll(starved, [](const Seen &s) { return s.lives == 2; });
        EXPECT_EQ(lost - starved, c.lostAfter);
        for (int p = starved + 1; p < lost; p++) {
            EXPECT_EQ(session.seen[p].alive, 0) << p;
            EXPECT_EQ(session.seen[p].message, "STARVED") << p;
        }
        // the same level again, from its start phase
        const Seen &last = session.seen.back();
        EXPECT_EQ(last.alive, 1);
        EXPECT_EQ(last.energy, ENERGY_NORMAL);
        EXPECT_EQ(last.message, "");
    }
}

TEST_F(PlayFrame, EveryLevelFadesInItsOwnTuneForEver) {
    writeLevels({{2, 10, START}});
    for (int n = 1; n < LEVEL_COUNT; n++) {
        SCOPED_TRACE(n);
        session = Session{};
        play(n, {}, 2);
        ASSERT_EQ(tunes().size(), 1u);
        EXPECT_EQ(tunes()[0].index, n) << "level n plays tune n";
        EXPECT_EQ(tunes()[0].loops, -1);
        EXPECT_TRUE(tunes()[0].fadeIn);
    }
}

TEST_F(PlayFrame, PauseMenuAndQuitQuestionSounds) {
    writeLevels({{2, 10, START}});
    std::vector<KeyEvent> keys = opening() +
        // the menu opens on PARTY ON: every move clicks, choosing it cheers
        tap(20, ESCAPE) + tap(30, RIGHT) + tap(40, LEFT) + tap(50, DOWN) + tap(60, UP) +
        tap(70, RETURN) +
        // EXIT asks first; no goes on with a cheer
        tap(80, ESCAPE) + tap(90, RIGHT) + tap(100, CTRL) + tap(110, RIGHT) +
        // KILL GLUMP: the cry of his death and the menu's own
        tap(120, ESCAPE) + tap(130, LEFT) + tap(140, RETURN);
    play(1, keys, 200);
    struct Expected {
        int frame;
        std::vector<int> effects;
    };
    const Expected expected[] = {
        {31, {SFX_KLONK}}, {41, {SFX_KLONK}}, {51, {SFX_KLONK}}, {61, {SFX_KLONK}},
        {71, {SFX_JIPIE}}, {91, {SFX_KLONK}}, {101, {}},        {111, {SFX_JIPIE}},
        {131, {SFX_KLONK}}, {141, {SFX_AJ, SFX_AJ}},
    };
    size_t effects = 0;
    for (const Expected &e : expected) {
        EXPECT_EQ(effectsIn(e.frame), e.effects) << "frame " << e.frame;
        effects += e.effects.size();
    }
    EXPECT_EQ(session.heard.size() - tunes().size(), effects) << "no other sound";
    EXPECT_EQ(session.seen[145].message, "KILL GLUMP");
    EXPECT_EQ(session.seen[145].dying, 1);
    EXPECT_EQ(session.seen[145].level, 1) << "the quit question answered no";
}

TEST_F(PlayFrame, QuittingCriesAndTheTitleFadesInItsTune) {
    writeLevels({{2, 10, START}});
    play(1, opening() + tap(20, ESCAPE) + tap(30, RIGHT) + tap(40, RETURN) + tap(50, LEFT), 80);
    EXPECT_EQ(effectsIn(51), std::vector<int>{SFX_AJ}) << "yes to the quit question";
    EXPECT_EQ(session.seen[60].level, 0);
    ASSERT_EQ(tunes().size(), 2u);
    EXPECT_EQ(tunes()[0].index, 1);
    EXPECT_EQ(tunes()[1].index, 0) << "the title's tune";
    EXPECT_EQ(tunes()[1].frame, 51);
    EXPECT_EQ(tunes()[1].loops, -1);
    EXPECT_TRUE(tunes()[1].fadeIn);
}

}  // namespace
