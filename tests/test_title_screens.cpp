// The options screen and the hiscore view of the title, frame by frame in this process: the
// input of a poll is set by hand, one frame is run, and the counters, bindings, volumes, files
// and the drawn back buffer are read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "app/fps.h"
#include "app/messages.h"
#include "flow/options_screen.h"
#include "flow/screen_kit.h"
#include "flow/title.h"
#include "gfx/archive.h"
#include "gfx/font.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "hiscore/hiscores.h"
#include "input/config.h"
#include "input/input.h"
#include "platform/platform.h"
#include "sound/music.h"
#include "sound/sfx.h"
#include "world/state.h"

namespace {

enum {
    ROW_KEYS = 0,
    ROW_PAD = 1,
    ROW_MUSIC = 2,
    ROW_SFX = 3,
    ROW_UP_JUMPS = 4,
    ROW_SOUNDCHECK = 5,
    ROW_DEFAULTS = 6,
    ROW_HISCORES = 7,
    ROW_BACK = 8,
    OPTIONS = -4,
    HISCORE_VIEW = -3,
    DELAY = 10  // frames the options screen ignores movement after a step
};

// The pixels of a rectangle of the back buffer, as RGB triples.
std::vector<int> grab(int x0, int y0, int w, int h) {
    std::vector<int> out;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            int r, g, b;
            readPixel(screen, x, y, &r, &g, &b);
            out.insert(out.end(), {r, g, b});
        }
    return out;
}

// The rectangle as it looks when only `draw` painted over a black back buffer.
std::vector<int> drawnAlone(const std::function<void()> &draw, int x0, int y0, int w, int h) {
    fillRect(screen, 0, 0, 320, 240, BLACK);
    draw();
    return grab(x0, y0, w, h);
}

// The rectangle as the options screen draws it over a black field.
std::vector<int> optionsPicture(int x0, int y0, int w, int h) {
    return drawnAlone(drawOptions, x0, y0, w, h);
}

// One line of small text centred at y, on the whole width.
std::vector<int> centredLine(const std::string &text, int y) {
    return drawnAlone([&] { drawTextCenterAt(screen, text.c_str(), y, font); }, 0, y, 320, 8);
}

std::string countdown(int seconds) {
    char line[64];
    std::snprintf(line, sizeof line, getText(98), seconds);
    return line;
}

bool fileExists(const char *name) { return access(name, F_OK) == 0; }

std::string fileText(const char *name) {
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TitleScreens : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(openTestScreen(SCREEN_AND_SOUND));
        setFastPacing(1);
    }
    static void TearDownTestSuite() {
        stopTune();
        closeSound();
        closeArchives();
    }

    std::string folder, home;

    void SetUp() override {
        // leaving the options and resetting the hiscores write files into the working directory
        char here[1024];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        home = here;
        char tmpl[] = "/tmp/glumptitleXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
        ASSERT_EQ(chdir(folder.c_str()), 0);
        enterOptions();
    }
    void TearDown() override {
        set50HZMode = 0;
        ASSERT_EQ(chdir(home.c_str()), 0);
        std::filesystem::remove_all(folder);
    }

    // fresh settings and input, the options screen just opened from the menu
    static void enterOptions() {
        lastKey = lastKeyTyped = lastKeySym = lastMouse = 0;
        lastJButton = -1;
        lastmx = lastmy = -1;
        done = escape = 0;
        resetDefaultControls();
        cfgUp2Jump = 0;
        setMusicVolume(100);
        setSfxVolume(15);
        stopTune();
        curMusic = 0;
        workflow = OPTIONS;
        openOptions();
    }

    // one frame of the options screen with the input of one poll: the action released in it
    // and the actions held
    static void frame(int typed = 0, int held = 0) {
        lastKeyTyped = typed;
        lastKey = held;
        if (cfgStatus == 1)
            captureFrame();
        else
            optionsFrame();
    }
    // a typed action, then quiet frames until the screen takes input again
    static void type(int code) {
        frame(code);
        for (int i = 0; i < DELAY; i++) frame();
    }
    // a key pressed during a capture
    static void offerKey(int sym) {
        lastKeySym = sym;
        frame();
    }
    static void click(int x, int y) {
        lastMouse = 2;
        lastmx = x;
        lastmy = y;
        frame();
    }
};

// ---- moving and changing

TEST_F(TitleScreens, UpAndDownWrapAroundTheNineRows) {
    type(INPUT_UP);
    EXPECT_EQ(cfgIndex, ROW_BACK);
    type(INPUT_DOWN);
    EXPECT_EQ(cfgIndex, ROW_KEYS);
    // held, down repeats every eleven frames: rows 1, 2, 3 in frames 1, 12, 23
    for (int f = 1; f <= 23; f++) frame(0, INPUT_DOWN);
    EXPECT_EQ(cfgIndex, 3);
    frame(0, INPUT_DOWN);
    EXPECT_EQ(cfgIndex, 3);
}

TEST_F(TitleScreens, HeldRightRaisesTheMusicVolumeEveryElevenFramesToAHundred) {
    cfgIndex = ROW_MUSIC;
    setMusicVolume(0);
    std::vector<int> changedAt, expected;
    int last = 0;
    for (int f = 1; f <= 300; f++) {
        frame(0, INPUT_RIGHT);
        if (_mus_volume_100_ != last) changedAt.push_back(f);
        last = _mus_volume_100_;
    }
    for (int step = 0; step < 20; step++) expected.push_back(1 + 11 * step);
    EXPECT_EQ(changedAt, expected);
    EXPECT_EQ(_mus_volume_100_, 100);
    EXPECT_EQ(_mus_volume_, 128);
    EXPECT_EQ(mp_volume, 128);
    EXPECT_EQ(cfgChanged, 1);
}

TEST_F(TitleScreens, VolumeStepsStopAtNoneAndFull) {
    struct Case {
        int row, from, key, percent, mixer;
    };
    const Case cases[] = {
        {ROW_MUSIC, 95, INPUT_RIGHT, 100, 128}, {ROW_MUSIC, 100, INPUT_RIGHT, 100, 128},
        {ROW_MUSIC, 4, INPUT_LEFT, 0, 0},       {ROW_MUSIC, 50, INPUT_LEFT, 45, 57},
        {ROW_SFX, 95, INPUT_RIGHT, 100, 128},   {ROW_SFX, 4, INPUT_LEFT, 0, 0},
        {ROW_SFX, 15, INPUT_RIGHT, 20, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " from " << c.from);
        enterOptions();
        cfgIndex = c.row;
        if (c.row == ROW_MUSIC)
            setMusicVolume(c.from);
        else
            setSfxVolume(c.from);
        type(c.key);
        if (c.row == ROW_MUSIC) {
            EXPECT_EQ(_mus_volume_100_, c.percent);
            EXPECT_EQ(_mus_volume_, c.mixer);
            EXPECT_EQ(mp_volume, c.mixer);
        } else {
            EXPECT_EQ(_sfx_volume_100_, c.percent);
            EXPECT_EQ(_sfx_volume_, c.mixer);
            EXPECT_EQ(effectsVolume(-1), c.mixer);
        }
        EXPECT_EQ(cfgChanged, 1);
    }
}

// the effects asked for while the listener was on
std::vector<int> effectsHeard;

void hearEffect(int kind, int index) {
    if (kind == HEARD_EFFECT) effectsHeard.push_back(index);
}

// A step of the effects volume answers with "tada" at the new volume, so the player hears what
// was chosen, at the limits too; a step of the music volume asks for no effect at all.
TEST_F(TitleScreens, EachEffectsVolumeStepSoundsTadaOnce) {
    struct Case {
        int row, from, key;
        std::vector<int> heard;
    };
    const Case cases[] = {
        {ROW_SFX, 15, INPUT_RIGHT, {SFX_TADA}}, {ROW_SFX, 15, INPUT_LEFT, {SFX_TADA}},
        {ROW_SFX, 100, INPUT_RIGHT, {SFX_TADA}}, {ROW_SFX, 0, INPUT_LEFT, {SFX_TADA}},
        {ROW_MUSIC, 50, INPUT_RIGHT, {}},      {ROW_MUSIC, 50, INPUT_LEFT, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " from " << c.from);
        enterOptions();
        cfgIndex = c.row;
        if (c.row == ROW_MUSIC)
            setMusicVolume(c.from);
        else
            setSfxVolume(c.from);
        effectsHeard.clear();
        setSoundListener(hearEffect);
        type(c.key);
        setSoundListener(nullptr);
        EXPECT_EQ(effectsHeard, c.heard);
    }
    // held, it answers every step: one "tada" for each of the three steps in 23 frames
    enterOptions();
    cfgIndex = ROW_SFX;
    effectsHeard.clear();
    setSoundListener(hearEffect);
    for (int f = 1; f <= 23; f++) frame(0, INPUT_RIGHT);
    setSoundListener(nullptr);
    EXPECT_EQ(effectsHeard, std::vector<int>(3, SFX_TADA));
    EXPECT_EQ(_sfx_volume_100_, 30);
}

TEST_F(TitleScreens, TheSoundCheckPlaysElevenTunesRoundAndBackToMenuRestoresTheFirst) {
    cfgIndex = ROW_SOUNDCHECK;
    std::vector<int> heard;
    for (int i = 0; i < 11; i++) {
        type(INPUT_RIGHT);
        heard.push_back(curMusic);
        EXPECT_EQ(MP_PlayingMusic(), 1);
    }
    for (int i = 0; i < 2; i++) {
        type(INPUT_LEFT);
        heard.push_back(curMusic);
        EXPECT_EQ(MP_PlayingMusic(), 1);
    }
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 10, 9}));
    // a tune to listen to is no setting
    EXPECT_EQ(cfgChanged, 0);
    type(INPUT_DOWN);
    type(INPUT_DOWN);
    type(INPUT_DOWN);
    ASSERT_EQ(cfgIndex, ROW_BACK);
    frame(INPUT_START);
    EXPECT_EQ(workflow, 4);
    EXPECT_EQ(curMusic, 0);
    EXPECT_EQ(MP_PlayingMusic(), 1);
    EXPECT_FALSE(fileExists("glump4.cfg"));
}

TEST_F(TitleScreens, ResetToDefaultRestoresBindingsAndVolumes) {
    int *keys[] = {&UP_KEY, &DOWN_KEY, &LEFT_KEY, &RIGHT_KEY, &JUMP_KEY, &PAUSE_KEY, &START_KEY};
    int *buttons[] = {&UP_BUTTON,    &DOWN_BUTTON,  &LEFT_BUTTON,  &RIGHT_BUTTON,
                      &JUMP_BUTTON,  &PAUSE_BUTTON, &START_BUTTON, &SELECT_BUTTON};
    for (int *k : keys) *k = 'q';
    for (int *b : buttons) *b = 11;
    cfgUp2Jump = 1;
    setMusicVolume(40);
    setSfxVolume(60);
    cfgIndex = ROW_DEFAULTS;
    frame(INPUT_JUMP);
    EXPECT_EQ((std::vector<int>{UP_KEY, DOWN_KEY, LEFT_KEY, RIGHT_KEY, JUMP_KEY, PAUSE_KEY, START_KEY}),
              (std::vector<int>{273, 274, 276, 275, 306, 27, 13}));
    EXPECT_EQ((std::vector<int>{UP_BUTTON, DOWN_BUTTON, LEFT_BUTTON, RIGHT_BUTTON, JUMP_BUTTON,
                                PAUSE_BUTTON, START_BUTTON, SELECT_BUTTON}),
              (std::vector<int>{1, 4, 8, 2, 0, 3, 7, 6}));
    EXPECT_EQ(cfgUp2Jump, 0);
    EXPECT_EQ(_mus_volume_100_, 100);
    EXPECT_EQ(_mus_volume_, 128);
    EXPECT_EQ(mp_volume, 128);
    EXPECT_EQ(_sfx_volume_100_, 15);
    EXPECT_EQ(_sfx_volume_, 19);
    EXPECT_EQ(effectsVolume(-1), 19);
    EXPECT_EQ(cfgChanged, 1);
}

TEST_F(TitleScreens, ResetHiscoresMakesAFreshTable) {
    loadHiscores(0);
    saveHiscores(5000, "WINNER");
    ASSERT_EQ(hiscores[0].score, 5000);
    cfgIndex = ROW_HISCORES;
    frame(INPUT_START);
    std::vector<int> scores;
    for (int r = 0; r < HISCORE_ROWS; r++) {
        SCOPED_TRACE(r);
        // the starting score of the row plus at most 99
        EXPECT_GE(hiscores[r].score, 1000 - 100 * r);
        EXPECT_LE(hiscores[r].score, 1099 - 100 * r);
        EXPECT_EQ(hiscores[r].source, HISCORE_DEFAULT);
        EXPECT_NE(hiscores[r].name[0], '\0');
        EXPECT_STRNE(hiscores[r].name, "WINNER");
        scores.push_back(hiscores[r].score);
    }
    // and it is the table on disk now
    loadHiscores(0);
    for (int r = 0; r < HISCORE_ROWS; r++) EXPECT_EQ(hiscores[r].score, scores[r]);
    EXPECT_EQ(workflow, OPTIONS);
}

// ---- leaving

TEST_F(TitleScreens, BackToMenuSavesTheConfigurationOnlyAfterAChange) {
    struct Case {
        const char *what;
        std::vector<int> typed;  // from the first row
        const char *line;        // a line of the saved file, or null when none is written
    };
    const Case cases[] = {
        {"nothing changed", {}, nullptr},
        {"a tune listened to", {INPUT_UP, INPUT_UP, INPUT_UP, INPUT_UP, INPUT_RIGHT}, nullptr},
        {"the pad row without a pad", {INPUT_DOWN, INPUT_START}, nullptr},
        {"use up to jump", {INPUT_UP, INPUT_UP, INPUT_UP, INPUT_UP, INPUT_UP, INPUT_LEFT}, "up2jump=1\n"},
        {"music volume", {INPUT_DOWN, INPUT_DOWN, INPUT_LEFT}, "mus_volume=95\n"},
        {"sfx volume", {INPUT_DOWN, INPUT_DOWN, INPUT_DOWN, INPUT_RIGHT}, "sfx_volume=20\n"},
        {"reset to default", {INPUT_UP, INPUT_UP, INPUT_UP, INPUT_JUMP}, "k_start=13\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("glump4.cfg");
        enterOptions();
        for (int code : c.typed) type(code);
        EXPECT_EQ(cfgStatus, 0);
        // on to BACK TO MENU and out
        while (cfgIndex != ROW_BACK) type(cfgIndex < 4 ? INPUT_UP : INPUT_DOWN);
        frame(INPUT_START);
        EXPECT_EQ(workflow, 4);
        if (c.line)
            EXPECT_NE(fileText("glump4.cfg").find(c.line), std::string::npos) << fileText("glump4.cfg");
        else
            EXPECT_FALSE(fileExists("glump4.cfg"));
    }
}

TEST_F(TitleScreens, ClicksHitLinesEightPixelsHigh) {
    struct Case {
        int y, row;  // -1: the click changes nothing
    };
    // the rows are drawn 10 pixels apart, so the lower ones are hit a little above their text
    const Case cases[] = {{71, -1}, {72, 0}, {79, 0}, {80, 1}, {95, 2},
                          {124, 6}, {136, 8}, {151, 8}, {152, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        enterOptions();
        cfgIndex = ROW_UP_JUMPS;
        click(100, c.y);
        EXPECT_EQ(cfgIndex, c.row < 0 ? ROW_UP_JUMPS : c.row);
        EXPECT_EQ(lastmy, -1);
        EXPECT_EQ(lastMouse, 0);
    }
    // a click on the chosen row is right; on the chosen BACK TO MENU it leaves
    enterOptions();
    cfgIndex = ROW_MUSIC;
    setMusicVolume(50);
    click(100, 88);
    EXPECT_EQ(_mus_volume_100_, 55);
    cfgIndex = ROW_BACK;
    click(100, 140);
    EXPECT_EQ(workflow, 4);
    EXPECT_TRUE(fileExists("glump4.cfg"));
}

// ---- capturing keys

TEST_F(TitleScreens, ACaptureTakesSevenNewKeysInOrderAndRefusesOneTakenAlready) {
    frame(INPUT_START);
    ASSERT_EQ(cfgStatus, 1);
    EXPECT_EQ((std::vector<int>{START_KEY, LEFT_KEY, RIGHT_KEY, UP_KEY, DOWN_KEY, JUMP_KEY, PAUSE_KEY}),
              std::vector<int>(7, -1));
    EXPECT_EQ(cfgChanged, 1);
    for (int i = 0; i < 20 && cfgCount > 0; i++) frame();
    offerKey('a');
    EXPECT_EQ(START_KEY, 'a');
    EXPECT_EQ(key_timeout, 600);
    for (int i = 0; i < 30; i++) frame();
    ASSERT_EQ(key_timeout, 570);
    // 'a' again, for left: refused, still asking for left, the countdown goes on
    offerKey('a');
    EXPECT_EQ(cfgUsed, 1);
    EXPECT_EQ(cfgStep, 1);
    EXPECT_EQ(LEFT_KEY, -1);
    EXPECT_EQ(key_timeout, 570);
    EXPECT_EQ(optionsPicture(0, 124, 320, 8), centredLine(getText(27), 124));
    EXPECT_EQ(optionsPicture(0, 140, 320, 8), centredLine(getText(58), 140));
    frame();
    EXPECT_EQ(key_timeout, 569);
    for (int sym : {'b', 'c', 'e', 'f', 'g', 'h'}) offerKey(sym);
    EXPECT_EQ(cfgStatus, 0);
    EXPECT_EQ(cfgUsed, 0);
    EXPECT_EQ((std::vector<int>{START_KEY, LEFT_KEY, RIGHT_KEY, UP_KEY, DOWN_KEY, JUMP_KEY, PAUSE_KEY}),
              (std::vector<int>{'a', 'b', 'c', 'e', 'f', 'g', 'h'}));
    EXPECT_EQ(workflow, OPTIONS);
}

TEST_F(TitleScreens, AQuietCaptureCountsDownFromTenAndGivesTheOldKeysBack) {
    struct Case {
        int fiftyHz, rate;
    };
    for (const Case &c : {Case{0, 60}, Case{1, 50}}) {
        SCOPED_TRACE(c.rate);
        enterOptions();
        set50HZMode = c.fiftyHz;
        START_KEY = 'z';
        // the frame that starts the capture still takes one of the ten frames of delay
        frame(INPUT_START);
        ASSERT_EQ(cfgStatus, 1);
        int frames = 0;
        std::vector<int> shown10, shownAfter10Seconds, shown09;
        while (cfgStatus == 1 && frames < 2000) {
            frame();
            frames++;
            if (cfgCount == 0 && key_timeout == 10 * c.rate) shown10 = optionsPicture(0, 156, 320, 8);
            if (cfgCount == 0 && key_timeout == 9 * c.rate + 1)
                shownAfter10Seconds = optionsPicture(0, 156, 320, 8);
            if (cfgCount == 0 && key_timeout == 9 * c.rate) shown09 = optionsPicture(0, 156, 320, 8);
        }
        EXPECT_EQ(shown10, centredLine(countdown(10), 156));
        EXPECT_EQ(shownAfter10Seconds, centredLine(countdown(10), 156));
        EXPECT_EQ(shown09, centredLine(countdown(9), 156));
        // nine frames of delay left, ten seconds of countdown, then the frame that gives up
        EXPECT_EQ(frames, 9 + 10 * c.rate + 1);
        EXPECT_EQ((std::vector<int>{START_KEY, LEFT_KEY, RIGHT_KEY, UP_KEY, DOWN_KEY, JUMP_KEY, PAUSE_KEY}),
                  (std::vector<int>{'z', 276, 275, 273, 274, 306, 27}));
        EXPECT_EQ(cfgUsed, 0);
        EXPECT_EQ(cfgChanged, 1);
        EXPECT_EQ(workflow, OPTIONS);
    }
}

TEST_F(TitleScreens, WithoutAPadItsRowIsNotAvailable) {
    ASSERT_FALSE(hasJoystick());
    std::vector<int> value = optionsPicture(192, 82, 128, 8);
    EXPECT_EQ(value, drawnAlone([] { drawTextAt(screen, getText(24), 192, 82, font); }, 192, 82, 128, 8));
    cfgIndex = ROW_PAD;
    frame(INPUT_START);
    EXPECT_EQ(cfgStatus, 0);
    EXPECT_EQ(START_BUTTON, 7);
    EXPECT_EQ(cfgChanged, 0);
}

// ---- the hiscore view

TEST_F(TitleScreens, TheNewRowOfTheHiscoreViewBlinksUntilTheViewIsLeft) {
    std::vector<int32_t> grid(20 * MAP_ROWS, 0), ori(grid.size(), 0);
    mapData = grid.data();
    mapOri = ori.data();
    mapLength = 20;
    step = 0;
    level = 0;
    for (int r = 0; r < HISCORE_ROWS; r++) {
        std::snprintf(hiscores[r].name, sizeof hiscores[r].name, "ROW%d", r);
        hiscores[r].score = 1000 - 100 * r;
    }
    Figure hero{};
    workflow = HISCORE_VIEW;
    hsRank = 2;
    auto row = [](int r) { return grab(0, 48 + 18 * r, 320, 16); };
    titleFrame(0, &hero);
    std::vector<int> shown2 = row(2), shown3 = row(3);
    titleFrame(32, &hero);
    EXPECT_NE(row(2), shown2);
    EXPECT_EQ(row(3), shown3);
    // it looks like an empty line then
    EXPECT_EQ(row(2), grab(0, 0, 320, 16));
    titleFrame(64, &hero);
    EXPECT_EQ(row(2), shown2);
    // start leaves for the menu on HISCORES; opened again, nothing blinks
    lastKeyTyped = INPUT_START;
    titleFrame(65, &hero);
    lastKeyTyped = 0;
    EXPECT_EQ(workflow, 3);
    EXPECT_EQ(hsRank, -1);
    workflow = HISCORE_VIEW;
    titleFrame(32, &hero);
    EXPECT_EQ(row(2), shown2);
    mapData = mapOri = nullptr;
}

TEST_F(TitleScreens, TheClickThatClosesTheHiscoreViewPicksNoMenuItem) {
    std::vector<int32_t> grid(20 * MAP_ROWS, 0), ori(grid.size(), 0);
    mapData = grid.data();
    mapOri = ori.data();
    mapLength = 20;
    step = 0;
    level = 0;
    Figure hero{};
    workflow = HISCORE_VIEW;
    // a click on the line of HISCORES in the menu below the view
    lastMouse = 1;
    lastmx = 160;
    lastmy = 145;
    titleFrame(0, &hero);
    EXPECT_EQ(workflow, 3);
    titleFrame(1, &hero);
    EXPECT_EQ(workflow, 3);
    mapData = mapOri = nullptr;
}

}  // namespace
