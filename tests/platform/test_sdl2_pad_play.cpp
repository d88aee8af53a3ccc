// A known controller plays the game with no binding: SDL2's virtual controller drives the
// game's own input state as a player's pad would, in play and in the menus; and the whole game
// runs in this process with nothing but the pad, from the title menu through a level to the
// name entry, as on a handheld.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "flow/play.h"
#include "flow/savegame.h"
#include "flow/screen_kit.h"
#include "gfx/video.h"
#include "hiscore/hiscores.h"
#include "input/config.h"
#include "input/events.h"
#include "input/folders.h"
#include "input/input.h"
#include "platform/platform.h"
#include "qpk_fixture.h"
#include "replay_fixture.h"
#include "world/state.h"

namespace {

// the virtual controller's buttons in SDL's controller order (its built-in mapping)
enum { V_A, V_B, V_X, V_Y, V_BACK, V_GUIDE, V_START, V_LSTICK, V_RSTICK, V_LB, V_RB, V_UP, V_DOWN,
       V_LEFT, V_RIGHT, V_BUTTONS };
enum { BUTTON, AXIS };

class PadPlay : public testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, V_BUTTONS, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        device = SDL_JoystickOpen(index);
        resetDefaultControls();
        openJoystick();
        ASSERT_TRUE(hasJoystick());
        pauseOnFocusLoss = 0;
        checkInput();
        lastKey = 0;
    }
    void TearDown() override {
        if (device) SDL_JoystickClose(device);
        closeJoystick();
        SDL_Quit();
        resetDefaultControls();
        pauseOnFocusLoss = 0;
    }
    void set(int kind, int index, int value) {
        if (kind == BUTTON)
            SDL_JoystickSetVirtualButton(device, index, static_cast<Uint8>(value));
        else
            SDL_JoystickSetVirtualAxis(device, index, static_cast<Sint16>(value));
        checkInput();
    }
    SDL_Joystick *device = nullptr;
};

struct Control {
    const char *what;
    int kind, index, pressed, released;
    int held;   // the action bit held while pressed
    int typed;  // the action a menu sees when it is let go
};

const Control controls[] = {
    {"A jumps", BUTTON, V_A, 1, 0, INPUT_JUMP, INPUT_JUMP},
    {"Start starts and confirms", BUTTON, V_START, 1, 0, INPUT_START, INPUT_START},
    {"B pauses", BUTTON, V_B, 1, 0, INPUT_PAUSE, INPUT_PAUSE},
    {"Back selects", BUTTON, V_BACK, 1, 0, INPUT_SELECT, INPUT_SELECT},
    {"d-pad left walks", BUTTON, V_LEFT, 1, 0, INPUT_LEFT, INPUT_LEFT},
    {"d-pad right walks", BUTTON, V_RIGHT, 1, 0, INPUT_RIGHT, INPUT_RIGHT},
    {"d-pad down crawls", BUTTON, V_DOWN, 1, 0, INPUT_DOWN, INPUT_DOWN},
    {"d-pad up", BUTTON, V_UP, 1, 0, INPUT_UP, INPUT_UP},
    {"stick left walks", AXIS, 0, -32768, 0, INPUT_LEFT, INPUT_LEFT},
    {"stick right walks", AXIS, 0, 32767, 0, INPUT_RIGHT, INPUT_RIGHT},
    {"stick down crawls", AXIS, 1, 32767, 0, INPUT_DOWN, INPUT_DOWN},
    // buttons without a default job leave the game alone
    {"X does nothing", BUTTON, V_X, 1, 0, 0, 0},
    {"Y does nothing", BUTTON, V_Y, 1, 0, 0, 0},
    {"LB does nothing", BUTTON, V_LB, 1, 0, 0, 0},
};

TEST_F(PadPlay, EveryControlDoesItsDefaultJob) {
    for (const Control &c : controls) {
        SCOPED_TRACE(c.what);
        set(c.kind, c.index, c.pressed);
        EXPECT_EQ(lastKey, c.held);
        set(c.kind, c.index, c.released);
        EXPECT_EQ(lastKey, 0);
        EXPECT_EQ(lastKeyTyped, c.typed);
    }
}

TEST_F(PadPlay, ACapturedButtonKeepsWorking) {
    // the options screen stores the number the pad reported: X jumps once bound so
    set(BUTTON, V_X, 1);
    EXPECT_EQ(lastJButton, 9);
    set(BUTTON, V_X, 0);
    JUMP_BUTTON = 9;
    set(BUTTON, V_X, 1);
    EXPECT_EQ(lastKey, INPUT_JUMP);
    set(BUTTON, V_A, 1);
    EXPECT_EQ(lastKey, INPUT_JUMP) << "A no longer jumps";
}

TEST_F(PadPlay, PullingThePadOutDuringPlayPauses) {
    pauseOnFocusLoss = 1;
    SDL_JoystickClose(device);
    device = nullptr;
    SDL_JoystickDetachVirtual(0);
    checkInput();
    EXPECT_EQ(lastKeyTyped, INPUT_PAUSE);
    EXPECT_FALSE(hasJoystick());
    // plugged in again, it plays at once
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, V_BUTTONS, 0);
    device = SDL_JoystickOpen(index);
    checkInput();
    EXPECT_TRUE(hasJoystick());
    set(BUTTON, V_A, 1);
    EXPECT_EQ(lastKey, INPUT_JUMP);
}

TEST_F(PadPlay, TheReleaseWaitIsNotHeldUpByTheDpad) {
    set(BUTTON, V_DOWN, 1);
    EXPECT_EQ(padButtonHeld(), 0);
    set(BUTTON, V_START, 1);
    EXPECT_EQ(padButtonHeld(), 1);
}

// ---- the whole game, played with the pad alone

enum { TITLE_MENU_CONTINUE = 2, TITLE_MENU_HISCORES = 3, HISCORE_VIEW = -3, LAST_LEVEL = 10 };
enum { SPACING = 15, GIVE_UP = 20000 };

// the player: makes the moves of GAME one after another, each SPACING polls after the last
struct Player {
    SDL_Joystick *device = nullptr;
    int poll = 0;
    bool inPoll = false;
    size_t next = 0;
    int nextPoll = 160;  // by then the first intro screen's logo has come to rest
    int releasePoll = -1;
    int mostRight = 0;   // the hero's furthest x in the last level
    bool sawPause = false;
};

Player player;

// what the player sees of the game when a poll begins
bool anytime() { return true; }
// the intro screens are gone and the title runs
bool titleRuns() { return level == 0 && player.poll >= 260; }
bool onContinue() { return level == 0 && workflow == TITLE_MENU_CONTINUE; }
bool onHiscores() { return level == 0 && workflow == TITLE_MENU_HISCORES; }
bool inHiscoreView() { return level == 0 && workflow == HISCORE_VIEW; }
bool inLastLevel() { return level == LAST_LEVEL; }
bool isPaused() { return paused == 1; }
bool playsOn() { return level == LAST_LEVEL && paused == 0; }
bool inEnding() { return level == LEVEL_COUNT; }

// One thing the player does: once `ready` holds, a control moves to `value` for `held` polls.
struct Move {
    const char *what;
    bool (*ready)();
    int kind, index, value, held;
};

const Move GAME[] = {
    // the intro screens take any control once their logo has come to rest
    {"Start leaves the first intro screen", anytime, BUTTON, V_START, 1, 1},
    {"Start leaves the second", anytime, BUTTON, V_START, 1, 1},
    {"Start leaves the third", anytime, BUTTON, V_START, 1, 1},
    {"Start leaves attract mode for the menu", titleRuns, BUTTON, V_START, 1, 1},
    {"the d-pad chooses HISCORES", onContinue, BUTTON, V_DOWN, 1, 1},
    {"Start shows the hiscores", onHiscores, BUTTON, V_START, 1, 1},
    {"Start leaves them", inHiscoreView, BUTTON, V_START, 1, 1},
    {"the d-pad chooses CONTINUE", onHiscores, BUTTON, V_UP, 1, 1},
    {"Start continues the saved game", onContinue, BUTTON, V_START, 1, 1},
    {"Start ends the story page", inLastLevel, BUTTON, V_START, 1, 1},
    {"A cuts the start phase short", inLastLevel, BUTTON, V_A, 1, 1},
    {"the d-pad walks", inLastLevel, BUTTON, V_RIGHT, 1, 20},
    {"B pauses", inLastLevel, BUTTON, V_B, 1, 1},
    {"A chooses PARTY ON", isPaused, BUTTON, V_A, 1, 1},
    {"the stick walks to the door", playsOn, AXIS, 0, 32767, 150},
    {"Start ends the first closing picture", inEnding, BUTTON, V_START, 1, 1},
    {"Start ends the second", inEnding, BUTTON, V_START, 1, 1},
    {"up spells B", inEnding, BUTTON, V_UP, 1, 1},
    {"up spells C", inEnding, BUTTON, V_UP, 1, 1},
    {"A moves on", inEnding, BUTTON, V_A, 1, 1},
    {"down spells a space", inEnding, BUTTON, V_DOWN, 1, 1},
    {"down spells Z", inEnding, BUTTON, V_DOWN, 1, 1},
    {"B moves on", inEnding, BUTTON, V_B, 1, 1},
    {"left goes back", inEnding, BUTTON, V_LEFT, 1, 1},
    {"Start enters the name", inEnding, BUTTON, V_START, 1, 1},
};
const size_t MOVES = sizeof GAME / sizeof GAME[0];
const char *const ENTERED_NAME = "CZ";

// thrown from the event source: the only way out of the game's loop that keeps the process
struct GameLeft {};

void moveControl(const Move &m, int value) {
    if (m.kind == BUTTON)
        SDL_JoystickSetVirtualButton(player.device, m.index, static_cast<Uint8>(value));
    else
        SDL_JoystickSetVirtualAxis(player.device, m.index, static_cast<Sint16>(value));
}

void playOnePoll() {
    Player &p = player;
    p.poll++;
    if (level == LAST_LEVEL) p.mostRight = std::max(p.mostRight, currentHero()->x);
    if (paused) p.sawPause = true;
    if (p.poll == p.releasePoll) moveControl(GAME[p.next - 1], 0);
    // back on the title with the new row shown: the game has been played through
    if (p.next == MOVES && p.poll > p.releasePoll && inHiscoreView()) throw GameLeft{};
    if (p.poll >= GIVE_UP) throw GameLeft{};
    if (p.next == MOVES || p.poll < p.nextPoll || !GAME[p.next].ready()) return;
    const Move &m = GAME[p.next++];
    moveControl(m, m.value);
    p.releasePoll = p.poll + m.held;
    p.nextPoll = p.releasePoll + SPACING;
}

// the real devices, with the player moving the pad as each poll begins
int padEvents(InputEvent *event) {
    if (!player.inPoll) {
        player.inPoll = true;
        playOnePoll();
    }
    if (pollDevices(event)) return 1;
    player.inPoll = false;
    return 0;
}

class PadGame : public testing::Test {
protected:
    std::string dir, home;

    void SetUp() override {
        player = Player{};
        home = std::filesystem::current_path();
        dir = makeTempFolder();
        ASSERT_FALSE(dir.empty());
        linkBuiltArchives(dir);
        std::filesystem::current_path(dir);
        writeLevels();
        writeStartingFiles();
    }
    void TearDown() override {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    // every level a short field; the last one with its door open a few steps from the start
    void writeLevels() {
        using replay_fixture::Cell;
        std::vector<QpkEntryData> entries;
        for (int n = 0; n < LEVEL_COUNT; n++) {
            std::vector<Cell> cells = {{2, 10, replay_fixture::START}};
            if (n == LAST_LEVEL) replay_fixture::addDoor(&cells, 8, 9);
            std::string bytes = replay_fixture::levelBytes(30, cells);
            entries.push_back({std::string(levelNames[n]) + ".bin",
                               std::vector<unsigned char>(bytes.begin(), bytes.end())});
        }
        ASSERT_TRUE(writeQpk(dir + "/data/maps.qpk", entries));
    }

    // a savegame after level 9 and a table any score enters, written by the game itself
    static void writeStartingFiles() {
        configFolder = nullptr;
        saveFolder = nullptr;
        level = LAST_LEVEL;
        saveGame();
        for (HiscoreEntry &e : hiscores) {
            std::memset(e.name, 0, sizeof e.name);
            std::strncpy(e.name, "LOW", sizeof e.name - 1);
            e.source = HISCORE_PLAYER;
            e.score = 0;
        }
        saveBuffer();
    }

    void playGame() {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, V_BUTTONS, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        player.device = SDL_JoystickOpen(index);
        ASSERT_NE(player.device, nullptr) << SDL_GetError();
        setEventSource(padEvents);
        level = 0;
        const char *args[] = {"glump4", "--fast"};
        bool left = false;
        try {
            runGame(2, const_cast<char **>(args));
        } catch (const GameLeft &) {
            left = true;
        }
        setEventSource(nullptr);
        SDL_JoystickClose(player.device);
        stopTune();
        exitGame();
        screen = fscreen = nullptr;
        ASSERT_TRUE(left) << "the game ended by itself";
    }
};

TEST_F(PadGame, TheTitleALevelAndTheNameEntryNeedNothingButThePad) {
    ASSERT_NO_FATAL_FAILURE(playGame());
    ASSERT_EQ(player.next, MOVES) << "stuck before: " << GAME[player.next].what << " (poll "
                                  << player.poll << ", level " << level << ", workflow "
                                  << workflow << ")";
    EXPECT_LT(player.poll, GIVE_UP);
    EXPECT_TRUE(player.sawPause) << "B did not pause";
    EXPECT_GT(player.mostRight, 6 * 16) << "the hero never walked to the door";
    std::memset(hiscores, 0, sizeof hiscores);
    loadHiscores(0);
    EXPECT_STREQ(hiscores[0].name, ENTERED_NAME);
    EXPECT_GT(hiscores[0].score, 0);
}

}  // namespace
