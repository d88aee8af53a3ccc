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
#include "flow/savegame.h"
#include "flow/screen_kit.h"
#include "gfx/font.h"
#include "gfx/image.h"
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
    void (*look)(int poll) = nullptr;  // looks at the screen as each poll ends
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
    if (s.look) s.look(s.poll);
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
        linkBuiltArchives(dir);
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    // every level of the game as the same small map, level `which` (1 unless said) as the one given
    void writeLevels(const std::vector<Cell> &levelOne, int which = 1) {
        std::vector<QpkEntryData> entries;
        for (int n = 0; n < LEVEL_COUNT; n++) {
            std::vector<Cell> cells = n == which ? levelOne : std::vector<Cell>{{2, 10, START}};
            std::string bytes = levelBytes(LEVEL_WIDTH, cells);
            entries.push_back({std::string(levelNames[n]) + ".bin",
                               std::vector<unsigned char>(bytes.begin(), bytes.end())});
        }
        ASSERT_TRUE(writeQpk(dir + "/data/maps.qpk", entries));
    }

    // Plays the given level from its start until endPoll, with the keys at their polls.
    void play(int startLevel, std::vector<KeyEvent> keys, int endPoll) {
        std::string number = std::to_string(startLevel);
        runScript({"glump4", "--fast", "--level", number.c_str()}, keys, endPoll);
    }

    // Runs the game with the given command line until endPoll, with the keys at their polls.
    void runScript(std::vector<const char *> args, std::vector<KeyEvent> keys, int endPoll) {
        std::stable_sort(keys.begin(), keys.end(),
                         [](const KeyEvent &a, const KeyEvent &b) { return a.poll < b.poll; });
        session.keys = keys;
        session.endPoll = endPoll;
        setEventSource(scriptedEvents);
        setSoundListener(hearSound);
        level = 0;
        bool ended = false;
        try {
            runGame(static_cast<int>(args.size()), const_cast<char **>(args.data()));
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

// ---- between levels: the fanfare, the story pages and the title's scroller

// start at column 2, a star on the way, the door at column 10
std::vector<Cell> doorLevel() {
    std::vector<Cell> cells = {{2, 10, START}, {5, 10, replay_fixture::STAR}};
    replay_fixture::addDoor(&cells, 10, 9);
    return cells;
}

// the jump that ends the start phase, then right held into the door
std::vector<KeyEvent> intoTheDoor() { return opening() + hold(20, 200, RIGHT); }

// The completion tune plays once, through the whole count, and the next level then fades in
// its own tune for ever; nothing starts in between.
TEST_F(PlayFrame, TheFanfarePlaysOnceThenTheNextLevelFadesInItsTune) {
    writeLevels(doorLevel());
    play(1, intoTheDoor(), 700);
    std::vector<Heard> heard = tunes();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].index, 1);
    EXPECT_EQ(heard[1].index, MUSIC_LEVEL_COMPLETE);
    EXPECT_EQ(heard[1].loops, 0) << "the fanfare plays once";
    EXPECT_EQ(heard[2].index, 2) << "level 2's own tune";
    EXPECT_EQ(heard[2].loops, -1);
    EXPECT_TRUE(heard[2].fadeIn);
    EXPECT_GE(heard[2].frame - heard[1].frame, 360) << "the fanfare goes on through the count";
    int levelTwo = firstPoll(1, [](const Seen &s) { return s.level == 2; });
    // seen after each poll: the level that starts after a poll's frame shows at the next one
    EXPECT_EQ(heard[2].frame, levelTwo - 1) << "level 2's tune comes with level 2";
}

// The story pages by picture and text. The pictures are loaded while the game runs (it opens
// the archives), so the lookups are made lazily and freed after each run.
struct Page {
    const char *picture;
    const char *text;
    Surface *image;
};

Page pages[] = {{"storya", "MONEY NEEDED", nullptr}, {"storyb", "UNFAIR DEAL BUT", nullptr},
                {"storyc", "CASH IS CASH", nullptr},  {"storyd", "BON VOYAGE", nullptr},
                {"storye", "HERE WE GO", nullptr},    {"storyf", "HOME AT LAST", nullptr}};
std::vector<std::string> pagesSeen;  // each page shown, once for each time it came up
int lastPagePoll = 0;                // the last poll that showed a page

bool screenMatches(Surface *expected, int y0, int y1, int step) {
    for (int y = y0; y < y1; y += step)
        for (int x = 0; x < 320; x += step) {
            int r1, g1, b1, r2, g2, b2;
            readPixel(expected, x, y, &r1, &g1, &b1);
            readPixel(screen, x, y, &r2, &g2, &b2);
            if (r1 != r2 || g1 != g2 || b1 != b2) return false;
        }
    return true;
}

// the page's picture above y 200 and its text below, as the screen shows them now
bool showsPage(Page &page) {
    if (!page.image) page.image = loadGFX(page.picture, 0, 0, 0, 0);
    if (!screenMatches(page.image, 0, 200, 3)) return false;
    Surface *text = createImage(320, 240, 0);
    fillRect(text, 0, 0, 320, 240, BLACK);
    drawTextCenterAt(text, page.text, 208, fontbig);
    bool same = screenMatches(text, 200, 240, 1);
    freeSurface(text);
    return same;
}

void lookForPages(int poll) {
    const char *now = nullptr;
    for (Page &page : pages)
        if (showsPage(page)) now = page.picture;
    // a picture whose text is another page's counts as none of them
    if (!now) {
        for (Page &page : pages)
            if (page.image && screenMatches(page.image, 0, 200, 3)) now = "a page with the wrong text";
    }
    static const char *last = nullptr;
    if (now && (pagesSeen.empty() || now != last)) pagesSeen.push_back(now);
    if (now) lastPagePoll = poll;
    last = now;
}

void forgetPages() {
    for (Page &page : pages) {
        freeSurface(page.image);
        page.image = nullptr;
    }
}

// After the last level the closing pictures come in their order, each with its own text, and
// nothing new plays until the title starts its tune.
TEST_F(PlayFrame, TheEndingShowsBothClosingPicturesInOrderUnderTheFanfare) {
    writeLevels(doorLevel(), 10);
    pagesSeen.clear();
    session.look = lookForPages;
    // each page ends with its own start; the third start gives the hiscore its name
    play(10, intoTheDoor() + tap(600, RETURN) + tap(650, RETURN) + tap(700, RETURN), 760);
    forgetPages();
    EXPECT_EQ(pagesSeen, (std::vector<std::string>{"storye", "storyf"}));
    std::vector<Heard> heard = tunes();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1].index, MUSIC_LEVEL_COMPLETE);
    EXPECT_EQ(heard[1].loops, 0);
    EXPECT_EQ(heard[2].index, 0) << "the title's tune is the next one";
    // whether a name is asked for depends on the table, whose default names are drawn at random
    int title = firstPoll(1, [](const Seen &s) { return s.level == 0; });
    EXPECT_GE(heard[2].frame, lastPagePoll) << "the title's tune comes after the second picture";
    EXPECT_GE(heard[2].frame, title - 1) << "and with the title";
    EXPECT_LE(heard[2].frame, title);
}

// the three intro screens left as a player would: the logo must have arrived first
std::vector<KeyEvent> pastTheIntro() { return tap(160, RETURN) + tap(170, RETURN) + tap(180, RETURN); }
const int TITLE_POLL = 240;

struct StoryCase {
    const char *what;
    int savedLevel;  // the level last completed, 0 for no savegame
    std::vector<std::string> pages;
    int firstLevel;
};

// Start on the title opens the menu on CONTINUE when there is a savegame, and another start
// takes it: a continued game shows only the last page of the story, a new one all four.
TEST_F(PlayFrame, AContinuedGameShowsOnlyTheLastStoryPage) {
    writeLevels({{2, 10, START}});
    const StoryCase cases[] = {
        {"continued after level 2", 2, {"storyd"}, 3},
        {"a new game", 0, {"storya", "storyb", "storyc", "storyd"}, 1},
    };
    for (const StoryCase &c : cases) {
        SCOPED_TRACE(c.what);
        session = Session{};
        std::filesystem::remove("savegame.dat");
        if (c.savedLevel) {
            level = c.savedLevel + 1;
            saveGame();
        }
        pagesSeen.clear();
        session.look = lookForPages;
        std::vector<KeyEvent> keys = pastTheIntro() + tap(TITLE_POLL, RETURN) + tap(TITLE_POLL + 15, RETURN);
        for (int page = 0; page < 4; page++) keys = keys + tap(TITLE_POLL + 60 + 30 * page, RETURN);
        runScript({"glump4", "--fast"}, keys, TITLE_POLL + 250);
        forgetPages();
        EXPECT_EQ(pagesSeen, c.pages);
        int started = firstPoll(TITLE_POLL, [](const Seen &s) { return s.level > 0; });
        ASSERT_GT(started, 0);
        EXPECT_EQ(session.seen[started].level, c.firstLevel);
    }
}

// The rows of the scroller under the title map, as RGB triples, by poll.
std::vector<std::vector<int>> scrollerRows;

void lookAtScroller(int poll) {
    if (poll < TITLE_POLL) return;
    std::vector<int> band;
    for (int y = 196; y < 204; y++)
        for (int x = 0; x < 320; x++) {
            int r, g, b;
            readPixel(screen, x, y, &r, &g, &b);
            band.insert(band.end(), {r, g, b});
        }
    scrollerRows.resize(poll + 1);
    scrollerRows[poll] = band;
}

// the band of poll `later` equals that of poll `earlier` moved left by `pixels`
bool movedLeft(int earlier, int later, int pixels) {
    const std::vector<int> &a = scrollerRows[earlier], &b = scrollerRows[later];
    for (int y = 0; y < 8; y++)
        for (int x = 0; x + pixels < 320; x++)
            for (int c = 0; c < 3; c++)
                if (b[(y * 320 + x) * 3 + c] != a[(y * 320 + x + pixels) * 3 + c]) return false;
    return true;
}

// The title's scrolling text moves half a pixel a frame: one pixel every two frames, one
// eight-pixel character every sixteen, never two frames alike in a row of moves.
TEST_F(PlayFrame, TheTitleScrollerMovesOneCharacterEverySixteenFrames) {
    writeLevels({{2, 10, START}});
    scrollerRows.clear();
    session.look = lookAtScroller;
    runScript({"glump4", "--fast"}, pastTheIntro(), TITLE_POLL + 80);
    ASSERT_EQ(scrollerRows.size(), static_cast<size_t>(TITLE_POLL + 81));
    const int from = TITLE_POLL + 10;
    int moves = 0;
    for (int p = from; p < from + 32; p++) moves += scrollerRows[p + 1] != scrollerRows[p];
    EXPECT_EQ(moves, 16) << "a move every other frame";
    for (int p = from; p < from + 32; p++) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(movedLeft(p, p + 2, 1));
        EXPECT_TRUE(movedLeft(p, p + 16, 8));
    }
}

}  // namespace
