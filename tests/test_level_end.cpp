// The bonus count after a finished level and the game-over screen, run on a small empty level
// with made-up input: the bonus numbers and when they are added, the one extra life with its
// fanfare, the lines on the screen, and the cause of death blinking under "GAME OVER!".
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "app/fps.h"
#include "app/shell.h"
#include "flow/levelend.h"
#include "flow/screen_kit.h"
#include "gfx/archive.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "hiscore/hiscores.h"
#include "input/events.h"
#include "input/input.h"
#include "platform/platform.h"
#include "sound/sfx.h"
#include "world/level.h"
#include "world/state.h"
#include "world_fixture.h"

namespace {

enum Key { RETURN = 13, ESC = 27, RIGHT = 275, LEFT = 276, CTRL = 306 };
enum { FIRST_COUNT = 192, LAST_COUNT = 551 };

const int LEFT_MOUSE_BUTTON = 1;

InputEvent keyEvent(int type, int sym) {
    InputEvent e = {};
    e.type = type;
    e.key = sym;
    return e;
}

InputEvent click(int x, int y) {
    InputEvent e = {};
    e.type = EVENT_MOUSE_DOWN;
    e.button = LEFT_MOUSE_BUTTON;
    e.x = x;
    e.y = y;
    return e;
}

// One input poll: the test looks at the game (the screen still holds the last frame drawn),
// then hands over the events of the poll.
using Watcher = void (*)(int poll);
Watcher watcher = nullptr;
std::vector<std::vector<InputEvent>> feed;
int pollsRead = 0;
size_t eventInPoll = 0;
bool pollOpen = false;

int scriptedEvents(InputEvent *event) {
    if (!pollOpen) {
        pollOpen = true;
        if (watcher) watcher(pollsRead);
    }
    if (pollsRead < static_cast<int>(feed.size()) && eventInPoll < feed[pollsRead].size()) {
        *event = feed[pollsRead][eventInPoll++];
        return 1;
    }
    pollOpen = false;
    eventInPoll = 0;
    pollsRead++;
    return 0;
}

bool bandIsBlack(int y0, int height) {
    for (int y = y0; y < y0 + height; y++)
        for (int x = 0; x < 320; x++) {
            int r, g, b;
            readPixel(screen, x, y, &r, &g, &b);
            if (r || g || b) return false;
        }
    return true;
}

// the screen's band of rows shows exactly the text drawn centred there on black
bool bandShows(const char *text, int y0) {
    Surface *expected = createImage(320, 240, 0);
    fillRect(expected, 0, 0, 320, 240, BLACK);
    drawTextCenterAt(expected, text, y0, fontbig);
    bool same = true;
    for (int y = y0; y < y0 + 16 && same; y++)
        for (int x = 0; x < 320 && same; x++) {
            int r1, g1, b1, r2, g2, b2;
            readPixel(expected, x, y, &r1, &g1, &b1);
            readPixel(screen, x, y, &r2, &g2, &b2);
            same = r1 == r2 && g1 == g2 && b1 == b2;
        }
    freeSurface(expected);
    return same;
}

int sampleLength(const char *name) {
    int32_t size = 0;
    unsigned char *data = loadQPKFile(QPK_SOUND, name, "wav", &size);
    if (!data) return -1;
    Sample *sample = loadSample(data, size);
    std::free(data);
    if (!sample) return -1;
    // the device is paused: the sample stays on its channel to be measured
    int channel = playSample(sample);
    int length = channel < 0 ? -1 : playingSampleBytes(channel);
    haltSamples();
    freeSample(sample);
    return length;
}

int tadaLength = 0;

// the audio device is paused, so every effect started stays on its channel
bool tadaPlays() {
    for (int ch = 0; ch < 16; ch++)
        if (playingSampleBytes(ch) == tadaLength) return true;
    return false;
}

class LevelEnd : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(openTestScreen(SCREEN_AND_SOUND));
        pauseAudio(1);
        loadSFX();
        tadaLength = sampleLength("tada");
        ASSERT_GT(tadaLength, 0);
        ASSERT_NE(tadaLength, sampleLength("jipie")) << "the fanfare must be told from the cheer";
    }
    static void TearDownTestSuite() {
        for (int i = 0; i < SFX_COUNT; i++) freeSFX(i);
        closeSound();
    }

    Figure hero{};

    void SetUp() override {
        setEventSource(scriptedEvents);
        setFastPacing(1);
        resetDefaultControls();
        lastKey = lastKeyTyped = lastMouse = 0;
        space = jump = left = right = crawl = 0;
        done = escape = paused = workflow = 0;
        step = 0;
        pcount = 0;
        messageString[0] = 0;
        background = logo = nullptr;
        makeGrid(30);
        hero = Figure{};
        hero.alive = 1;
        hero.x = 64;
        hero.y = 160;
        feed.clear();
        watcher = nullptr;
        pollsRead = 0;
        eventInPoll = 0;
        pollOpen = false;
        haltSamples();
    }
    void TearDown() override {
        stopTune();
        haltSamples();
        setEventSource(nullptr);
        setFastPacing(0);
        freeLevel();
    }
};

struct BonusCase {
    const char *what;
    int level, score, timeLeft, energyMax, lives;
    const char *energyLine, *lifeLine;
    int afterEnergy, afterLives, livesAfter;
    bool extraLife;
};

void PrintTo(const BonusCase &c, std::ostream *os) { *os << c.what; }

// what the test saw at the start of each count c
struct Seen {
    int score, lives;
    bool tada;
};
std::vector<Seen> seen;
bool nextLevelShown = false;

void watchBonus(int poll) {
    seen.push_back({score, lives, tadaPlays()});
    // the first count (192) is drawn with the blinking lines on
    if (poll == 1) nextLevelShown = !bandIsBlack(160, 32);
}

// every key and the mouse, pressed and let go all through the count; right held at the end
std::vector<std::vector<InputEvent>> busyPlayer() {
    const int keys[] = {RETURN, CTRL, ESC, RIGHT, LEFT};
    std::vector<std::vector<InputEvent>> polls;
    for (int p = 0; p < 360; p++) {
        int key = keys[(p / 2) % 5];
        if (p % 2 == 0)
            polls.push_back({keyEvent(EVENT_KEY_DOWN, key)});
        else
            polls.push_back({keyEvent(EVENT_KEY_UP, key)});
        if (p % 50 == 7) polls.back().push_back(click(40, 40));
    }
    polls.back() = {keyEvent(EVENT_KEY_UP, RETURN), keyEvent(EVENT_KEY_DOWN, RIGHT)};
    return polls;
}

class Bonus : public LevelEnd, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(Bonus, CountsEnergyAndLivesAndGivesOneLifeAtMost) {
    const BonusCase &c = GetParam();
    level = c.level;
    score = c.score;
    timeLeft = c.timeLeft;
    energy_max = c.energyMax;
    lives = c.lives;
    seen.clear();
    nextLevelShown = false;
    watcher = watchBonus;
    feed = busyPlayer();
    showBonusScreen(&hero);

    ASSERT_EQ(seen.size(), static_cast<size_t>(LAST_COUNT - FIRST_COUNT + 1))
        << "the count lasts 360 frames whatever is pressed";
    auto at = [](int count) { return seen[count - FIRST_COUNT]; };
    EXPECT_EQ(at(282).score, c.score) << "the energy bonus comes with count 282";
    EXPECT_EQ(at(283).score, c.afterEnergy);
    EXPECT_EQ(at(342).score, c.afterEnergy) << "the life bonus comes with count 342";
    EXPECT_EQ(at(343).score, c.afterLives);
    EXPECT_EQ(score, c.afterLives);
    EXPECT_EQ(at(492).lives, c.lives) << "the extra life comes with count 492";
    EXPECT_FALSE(at(492).tada);
    EXPECT_EQ(at(493).lives, c.livesAfter);
    EXPECT_EQ(at(493).tada, c.extraLife);
    EXPECT_EQ(lives, c.livesAfter);
    EXPECT_EQ(tadaPlays(), c.extraLife);

    // the last count's picture: both lines, nothing to say about the next level at count 551
    EXPECT_TRUE(bandShows(c.energyLine, 110)) << c.energyLine;
    EXPECT_TRUE(bandShows(c.lifeLine, 130)) << c.lifeLine;
    EXPECT_EQ(nextLevelShown, c.level < 10) << "\"NEXT LEVEL\" only before the last level";
    // nothing pressed during the count is left over for the next screen
    EXPECT_EQ(lastKey, 0);
    EXPECT_EQ(lastKeyTyped, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Bonus,
    ::testing::Values(BonusCase{"half the energy left", 1, 0, 5400, 10800, 3, "ENERGY BONUS: 50",
                                "LIFE BONUS: 3", 90, 93, 3, false},
                      BonusCase{"the top score caps both bonuses", 10, 9990, 900, 10800, 3,
                                "ENERGY BONUS: 8", "LIFE BONUS: 3", 9999, 9999, 3, false},
                      BonusCase{"crossing a hundred gives a life", 9, 395, 600, 10800, 4,
                                "ENERGY BONUS: 5", "LIFE BONUS: 4", 405, 409, 5, true},
                      BonusCase{"two hundreds crossed still give one life", 1, 150, 10800, 10800, 3,
                                "ENERGY BONUS: 100", "LIFE BONUS: 3", 330, 333, 4, true},
                      BonusCase{"the life bonus alone can cross a hundred", 1, 98, 59, 10800, 3,
                                "ENERGY BONUS: 0", "LIFE BONUS: 3", 98, 101, 4, true},
                      BonusCase{"the per cent are of the level's own energy", 2, 0, 6400, 12800, 3,
                                "ENERGY BONUS: 50", "LIFE BONUS: 3", 106, 109, 4, true},
                      BonusCase{"no life beyond 99", 1, 395, 600, 10800, 99, "ENERGY BONUS: 5",
                                "LIFE BONUS: 99", 405, 504, 99, false}));

// the line under "GAME OVER!" at y 116, seen after the first frame
bool causeShown = false;

void watchGameOver(int poll) {
    if (poll == 1) causeShown = !bandIsBlack(116, 16);
}

struct BlinkCase {
    int counter;  // the frame counter when the game-over screen opens
    bool shown;
};

void PrintTo(const BlinkCase &c, std::ostream *os) { *os << "counter " << c.counter; }

class GameOverBlink : public LevelEnd, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(GameOverBlink, TheCauseOfDeathBlinksWithTheCounterAfterEachFrame) {
    level = 1;
    lives = 0;
    score = 0;
    for (HiscoreEntry &e : hiscores) e.score = 500;  // no hiscore entry on the way
    setMessage("STARVED");
    hero.alive = 0;
    hero.timer = 0;
    watcher = watchGameOver;
    // start ends "GAME OVER!", left answers "CONTINUE?" with yes
    feed = {{}, {keyEvent(EVENT_KEY_DOWN, RETURN)}, {keyEvent(EVENT_KEY_UP, RETURN)},
            {}, {keyEvent(EVENT_KEY_DOWN, LEFT)},   {keyEvent(EVENT_KEY_UP, LEFT)}};
    int counter = GetParam().counter;
    EXPECT_EQ(gameOver(&hero, &counter), 1);
    EXPECT_EQ(causeShown, GetParam().shown);
    EXPECT_STREQ(messageString, "") << "the cause is forgotten after the game-over screen";
}

// the counter is advanced before the texts are drawn: drawn at 31 means 32, bit 5 set
INSTANTIATE_TEST_SUITE_P(Counters, GameOverBlink,
                         ::testing::Values(BlinkCase{30, true}, BlinkCase{31, false},
                                           BlinkCase{62, false}, BlinkCase{63, true}));

}  // namespace
