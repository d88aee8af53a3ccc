// Input polling fed with made-up events through a replaced event source.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "app/fps.h"
#include "gfx/surface.h"
#include "gfx/video.h"
#include "input/events.h"
#include "input/input.h"
#include "platform/platform.h"

namespace {

// Events handed to checkInput one by one in place of the platform's own.
std::deque<InputEvent> queue;

// Installed as the event source. It returns 1 with the front event while any remain and 0 when the
// queue is empty, so one checkInput pass consumes exactly the queued events.
int pollQueue(InputEvent *event) {
    if (queue.empty()) return 0;
    *event = queue.front();
    queue.pop_front();
    return 1;
}

InputEvent key(int type, int sym, int mod = KEYMOD_NONE) {
    // Zero-initialised so that fields the event type does not use are 0.
    InputEvent e = {};
    e.type = type;
    e.key = sym;
    e.mod = mod;
    return e;
}
InputEvent keyDown(int sym, int mod = KEYMOD_NONE) { return key(EVENT_KEY_DOWN, sym, mod); }
InputEvent keyUp(int sym) { return key(EVENT_KEY_UP, sym); }

InputEvent axis(int which, int value) {
    InputEvent e = {};
    e.type = EVENT_PAD_AXIS;
    e.axis = which;
    e.value = value;
    return e;
}

InputEvent hat(int value) {
    InputEvent e = {};
    e.type = EVENT_PAD_HAT;
    e.value = value;
    return e;
}

InputEvent padButton(int type, int button) {
    InputEvent e = {};
    e.type = type;
    e.button = button;
    return e;
}
InputEvent padDown(int button) { return padButton(EVENT_PAD_DOWN, button); }
InputEvent padUp(int button) { return padButton(EVENT_PAD_UP, button); }

// The tests expect lastMouse to be this button + 1.
const int LEFT_MOUSE_BUTTON = 1;

InputEvent click(int x, int y) {
    InputEvent e = {};
    e.type = EVENT_MOUSE_DOWN;
    e.button = LEFT_MOUSE_BUTTON;
    e.x = x;
    e.y = y;
    return e;
}

// Replaces any leftover events, then runs one checkInput pass over these.
void poll(const std::vector<InputEvent> &events) {
    queue.assign(events.begin(), events.end());
    checkInput();
}

class Input : public ::testing::Test {
protected:
    // Routes input through the queue, restores the default bindings and clears the state
    // checkInput and the capture code write, so each case starts with nothing held or typed.
    void SetUp() override {
        setEventSource(pollQueue);
        resetDefaultControls();
        lastKey = lastKeyTyped = lastKeySym = keyType = lastMouse = 0;
        lastJButton = lastmx = lastmy = -1;
        done = skipX = skipLevel = 0;
        set50HZMode = 0;
    }
    // Restores the real event source and clears fscreen, which ClicksOnDoubledOutputAreHalved
    // points at a temporary surface.
    void TearDown() override {
        setEventSource(nullptr);
        queue.clear();
        fscreen = nullptr;
    }
};

// Stands in for keyType in cases that do not check it.
const int ANY = -99;

// One poll: an optional binding changed first, the events, the expected held bits (lastKey), typed
// bits (lastKeyTyped) and input source (keyType).
struct EventCase {
    const char *what;
    int *binding;  // optional binding changed for this case
    int bindTo;
    std::vector<InputEvent> events;
    int held;
    int typed;
    int source;  // expected keyType, or ANY
};

// gtest prints only the description when a case fails.
void PrintTo(const EventCase &c, std::ostream *os) { *os << c.what; }

class InputEvents : public Input, public ::testing::WithParamInterface<EventCase> {};

TEST_P(InputEvents, FoldIntoHeldAndTypedBits) {
    const EventCase &c = GetParam();
    if (c.binding) *c.binding = c.bindTo;
    poll(c.events);
    EXPECT_EQ(lastKey, c.held);
    EXPECT_EQ(lastKeyTyped, c.typed);
    if (c.source != ANY) {
        EXPECT_EQ(keyType, c.source);
    }
}

// In these cases, a keyboard direction replaces the held one while its release still types it. The
// stick counts only beyond ±31000. Sticks and hats report source 2 and pad buttons source 1.
// Unbound inputs match nothing.
const EventCase eventCases[] = {
    {"up replaces a held down", nullptr, 0, {keyDown(KEY_DOWN), keyDown(KEY_UP)}, INPUT_UP, 0, ANY},
    {"the replaced down still types on release", nullptr, 0,
     {keyDown(KEY_DOWN), keyDown(KEY_UP), keyUp(KEY_DOWN)}, INPUT_UP, INPUT_DOWN, ANY},
    {"right replaces left", nullptr, 0, {keyDown(KEY_LEFT), keyDown(KEY_RIGHT)}, INPUT_RIGHT, 0, ANY},
    {"a key on a direction and jump sets both", &JUMP_KEY, KEY_UP, {keyDown(KEY_UP)},
     INPUT_UP | INPUT_JUMP, 0, ANY},
    {"jump key typed on release", nullptr, 0, {keyDown(KEY_LCTRL), keyUp(KEY_LCTRL)}, 0,
     INPUT_JUMP, ANY},
    {"s never holds, types select", nullptr, 0, {keyDown(KEY_s), keyUp(KEY_s)}, 0, INPUT_SELECT, ANY},
    {"d types its code", nullptr, 0, {keyUp(KEY_d)}, 0, INPUT_KEY_D, ANY},
    {"l types its code", nullptr, 0, {keyUp(KEY_l)}, 0, INPUT_KEY_L, ANY},
    {"r types its code", nullptr, 0, {keyUp(KEY_r)}, 0, INPUT_KEY_R, ANY},
    {"c types its code", nullptr, 0, {keyUp(KEY_c)}, 0, INPUT_KEY_C, ANY},
    {"a bound key wins over its letter", &PAUSE_KEY, KEY_d, {keyUp(KEY_d)}, 0, INPUT_PAUSE, ANY},
    {"the last release of a poll wins", nullptr, 0, {keyUp(KEY_d), keyUp(KEY_c)}, 0, INPUT_KEY_C, ANY},
    {"stick past the dead zone", nullptr, 0, {axis(1, 31001)}, INPUT_DOWN, 0, 2},
    {"stick left", nullptr, 0, {axis(0, -32768)}, INPUT_LEFT, 0, 2},
    {"stick at 31000 is centre", nullptr, 0, {axis(1, -32000), axis(1, 31000)}, 0, INPUT_UP, 2},
    {"stick at -31000 is centre", nullptr, 0, {axis(0, 32000), axis(0, -31000)}, 0, INPUT_RIGHT, 2},
    {"a centred stick after a pad button releases nothing", nullptr, 0, {padDown(4), axis(1, 0)},
     INPUT_DOWN, 0, 1},
    {"axes beyond the first two are ignored", nullptr, 0, {axis(2, 32000), axis(3, -32000)}, 0, 0, 0},
    {"stick up jumps while the jump button is unbound", &JUMP_BUTTON, -1, {axis(1, -32000)},
     INPUT_UP | INPUT_JUMP, 0, 2},
    {"and centring it releases the jump too", &JUMP_BUTTON, -1, {axis(1, -32000), axis(1, 0)}, 0,
     INPUT_JUMP, 2},
    {"hat up and left together", nullptr, 0, {hat(HAT_LEFT | HAT_UP)}, INPUT_UP | INPUT_LEFT, 0, 2},
    {"centred hat releases both", nullptr, 0, {hat(HAT_LEFT | HAT_UP), hat(HAT_CENTERED)}, 0,
     INPUT_LEFT, 2},
    {"an unbound hat direction matches nothing", &UP_BUTTON, -1, {hat(HAT_UP)}, 0, 0, 0},
    {"pad button 4 is down", nullptr, 0, {padDown(4)}, INPUT_DOWN, 0, 1},
    {"pad direction does not push out its opposite", nullptr, 0, {padDown(4), padDown(1)},
     INPUT_DOWN | INPUT_UP, 0, 1},
    {"pad direction release", nullptr, 0, {padDown(8), padUp(8)}, 0, INPUT_LEFT, 0},
    {"pad select typed on release", nullptr, 0, {padDown(6), padUp(6)}, 0, INPUT_SELECT, ANY},
    {"unbound keys match nothing", &START_KEY, -1, {keyDown(KEY_RETURN)}, 0, 0, ANY},
};

INSTANTIATE_TEST_SUITE_P(Table, InputEvents, ::testing::ValuesIn(eventCases));

// Each poll records the last key symbol or pad button, and a pad press clears lastKeySym. A poll
// with no releases leaves nothing typed.
TEST_F(Input, KeysAndButtonsRememberWhatWasPressedLast) {
    poll({keyDown(KEY_q)});
    EXPECT_EQ(lastKeySym, KEY_q);
    EXPECT_EQ(lastJButton, -1);
    poll({padDown(9)});
    EXPECT_EQ(lastKeySym, 0);
    EXPECT_EQ(lastJButton, 9);
    poll({});
    EXPECT_EQ(lastKeyTyped, 0);
}

TEST_F(Input, QuitRequestSetsDone) {
    InputEvent quit = {};
    quit.type = EVENT_QUIT;
    poll({quit});
    EXPECT_EQ(done, 1);
}

// Modifier held with x, the skipX value, and the expected skipLevel.
struct SkipCase {
    int mod;
    int cheat;
    int skips;
};

class LevelSkip : public Input, public ::testing::WithParamInterface<SkipCase> {};

// x counts as a capital when exactly one of Shift or Caps Lock is on, and it skips only while
// skipX is 1.
TEST_P(LevelSkip, NeedsTheCheatAndACapitalX) {
    skipX = GetParam().cheat;
    poll({keyDown(KEY_x, GetParam().mod)});
    EXPECT_EQ(skipLevel, GetParam().skips);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelSkip,
                         ::testing::Values(SkipCase{KEYMOD_LSHIFT, 1, 1},
                                           SkipCase{KEYMOD_RSHIFT, 1, 1},
                                           SkipCase{KEYMOD_CAPS, 1, 1},
                                           SkipCase{KEYMOD_CAPS | KEYMOD_LSHIFT, 1, 0},
                                           SkipCase{KEYMOD_NONE, 1, 0},
                                           SkipCase{KEYMOD_LSHIFT, 0, 0}));

// Without fscreen, a click is stored as given. With a 640x480 fscreen it is halved, so 400,300
// becomes 200,150.
TEST_F(Input, ClicksOnDoubledOutputAreHalved) {
    poll({click(400, 300)});
    EXPECT_EQ(lastMouse, LEFT_MOUSE_BUTTON + 1);
    EXPECT_EQ(lastmx, 400);
    EXPECT_EQ(lastmy, 300);
    Surface *doubled = createSurface(640, 480, &FORMAT_RGB565);
    ASSERT_NE(doubled, nullptr);
    fscreen = doubled;
    poll({click(400, 300)});
    EXPECT_EQ(lastmx, 200);
    EXPECT_EQ(lastmy, 150);
    fscreen = nullptr;
    freeSurface(doubled);
}

struct LineCase {
    int y;
    int line;
};

class MouseLine : public Input, public ::testing::WithParamInterface<LineCase> {};

TEST_P(MouseLine, MapsClickToListLineAndConsumesIt) {
    lastmx = 100;
    lastmy = GetParam().y;
    int x = 24, top = 36, line = 0;
    checkMouseLine(&x, &top, 0, 216, 18, &line);
    EXPECT_EQ(line, GetParam().line);
    EXPECT_EQ(lastmx, -1);
    EXPECT_EQ(lastmy, -1);
    checkMouseLine(&x, &top, 0, 216, 18, &line);
    EXPECT_EQ(line, -1);
}

INSTANTIATE_TEST_SUITE_P(Table, MouseLine,
                         ::testing::Values(LineCase{36, 1}, LineCase{53, 1}, LineCase{54, 2},
                                           LineCase{234, 12}, LineCase{251, 12},
                                           LineCase{35, -1}, LineCase{252, -1}));

// With no line pointer, the click is copied out to x and y and then cleared.
TEST_F(Input, MouseLineWithoutAListHandsOverTheClick) {
    lastmx = 123;
    lastmy = 45;
    int x = 0, y = 0;
    checkMouseLine(&x, &y, 0, 0, 0, nullptr);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    EXPECT_EQ(lastmx, -1);
    // without x the list starts at the top of the screen
    lastmy = 20;
    int line = 0;
    checkMouseLine(nullptr, nullptr, 0, 252, 18, &line);
    EXPECT_EQ(line, 2);
}

// Slots are filled in order. A key already bound to another slot is refused with cfgUsed set,
// leaving the slot and the countdown alone. An accepted key advances cfgStep and clears
// lastKeySym. After seven keys, cfgStatus drops to 0.
TEST_F(Input, KeyCaptureRefusesBoundKeysAndEndsAfterSeven) {
    int *slots[] = {&START_KEY, &LEFT_KEY, &RIGHT_KEY, &UP_KEY, &DOWN_KEY, &JUMP_KEY, &PAUSE_KEY};
    for (int *slot : slots) *slot = -1;
    cfgStep = 0;
    cfgStatus = 1;
    const int offered[] = {KEY_a, KEY_b, KEY_c, KEY_d, KEY_e, KEY_f, KEY_g};
    for (int step = 0; step < 7; step++) {
        if (step > 0) {
            // the key of the step before is refused, the countdown goes on
            key_timeout = 123;
            lastKeySym = offered[step - 1];
            configKey(slots[step]);
            EXPECT_EQ(cfgUsed, 1);
            EXPECT_EQ(*slots[step], -1);
            EXPECT_EQ(key_timeout, 123);
        }
        lastKeySym = offered[step];
        configKey(slots[step]);
        EXPECT_EQ(*slots[step], offered[step]);
        EXPECT_EQ(cfgStep, step + 1);
        EXPECT_EQ(cfgUsed, 0);
        EXPECT_EQ(lastKeySym, 0) << "the capture waits for the release";
    }
    EXPECT_EQ(cfgStatus, 0);
    EXPECT_EQ(key_timeout, 123) << "the last key does not restart the countdown";
}

// An accepted key restarts key_timeout at 500 in 50 Hz mode and at 600 otherwise. lastKeySym 0
// means no key, so nothing is captured.
TEST_F(Input, KeyCaptureRestartsTheCountdownAtTheFrameRate) {
    START_KEY = -1;
    cfgStep = 0;
    cfgStatus = 1;
    set50HZMode = 1;
    lastKeySym = KEY_z;
    configKey(&START_KEY);
    EXPECT_EQ(key_timeout, 500);
    set50HZMode = 0;
    lastKeySym = KEY_y;
    configKey(&LEFT_KEY);
    EXPECT_EQ(key_timeout, 600);
    lastKeySym = 0;
    configKey(&RIGHT_KEY);
    EXPECT_EQ(cfgStep, 2) << "no key pressed, nothing captured";
}

// Three button slots. A button that is already used is refused. lastJButton -1 means no press and
// only clears cfgUsed. Button 0 is a valid button. The third capture ends the capture and resets
// lastJButton.
TEST_F(Input, ButtonCaptureTakesThreeFreeButtons) {
    START_BUTTON = JUMP_BUTTON = PAUSE_BUTTON = -1;
    cfgStep = 0;
    cfgStatus = 1;
    lastJButton = 3;
    configButton(&START_BUTTON);
    EXPECT_EQ(START_BUTTON, 3);
    lastJButton = 3;
    configButton(&JUMP_BUTTON);
    EXPECT_EQ(cfgUsed, 1);
    EXPECT_EQ(JUMP_BUTTON, -1);
    lastJButton = -1;
    configButton(&JUMP_BUTTON);
    EXPECT_EQ(cfgUsed, 0);
    EXPECT_EQ(cfgStep, 1);
    lastJButton = 5;
    configButton(&JUMP_BUTTON);
    lastJButton = 0;
    configButton(&PAUSE_BUTTON);
    EXPECT_EQ(JUMP_BUTTON, 5);
    EXPECT_EQ(PAUSE_BUTTON, 0);
    EXPECT_EQ(cfgStatus, 0);
    EXPECT_EQ(lastJButton, -1);
}

// waitKeyUp clears the held and typed bits as well as the last key symbol and pad button.
TEST_F(Input, WaitKeyUpForgetsAllInput) {
    lastKey = INPUT_LEFT | INPUT_JUMP;
    lastKeyTyped = INPUT_START;
    lastKeySym = KEY_a;
    lastJButton = 2;
    waitKeyUp();
    EXPECT_EQ(lastKey, 0);
    EXPECT_EQ(lastKeyTyped, 0);
    EXPECT_EQ(lastKeySym, 0);
    EXPECT_EQ(lastJButton, -1);
}

}  // namespace
