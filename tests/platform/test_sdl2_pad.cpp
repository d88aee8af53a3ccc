// Pads on SDL2, driven by SDL's virtual joysticks: a known controller in the game's default
// numbering, an unknown joystick raw, mappings from a file and the environment, plugging in and
// pulling out.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/input.h"
#include "platform/platform.h"
#include "platform/sdl2/backend.h"

namespace {

// the virtual controller's buttons in SDL's controller order (its built-in mapping)
enum { V_A, V_B, V_X, V_Y, V_BACK, V_GUIDE, V_START, V_LSTICK, V_RSTICK, V_LB, V_RB, V_UP, V_DOWN,
       V_LEFT, V_RIGHT, V_BUTTONS };

std::vector<InputEvent> drain() {
    std::vector<InputEvent> events;
    InputEvent e;
    while (pollPlatformEvent(&e)) events.push_back(e);
    return events;
}

class Sdl2Pad : public testing::Test {
protected:
    void SetUp() override {
        // no window has the focus in a headless test
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        if (device) SDL_JoystickClose(device);
        closePad();
        SDL_Quit();
        unsetenv("SDL_GAMECONTROLLERCONFIG");
    }
    // attaches a virtual device and holds a handle to move its controls
    void attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        ASSERT_GE(index, 0) << SDL_GetError();
        device = SDL_JoystickOpen(index);
        ASSERT_NE(device, nullptr) << SDL_GetError();
    }
    void attachController() { attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, V_BUTTONS, 0); }
    // the events of one change; a controller holds back a guide button let go within a
    // quarter of a second, so a short wait lets that through
    std::vector<InputEvent> press(int button, int down) {
        SDL_JoystickSetVirtualButton(device, button, static_cast<Uint8>(down));
        std::vector<InputEvent> got = drain();
        for (int waited = 0; got.empty() && waited < 500; waited += 10) {
            SDL_Delay(10);
            got = drain();
        }
        return got;
    }
    SDL_Joystick *device = nullptr;
};

struct ButtonCase {
    int virtualButton;
    int type;   // EVENT_PAD_DOWN or EVENT_PAD_HAT
    int value;  // the game's button, or the hat's bits
};

// A, B, Start and Back on the game's jump, pause, start and select defaults, the d-pad on the
// hat; the rest on numbers no default takes
const ButtonCase buttonCases[] = {
    {V_A, EVENT_PAD_DOWN, 0},      {V_B, EVENT_PAD_DOWN, 3},       {V_X, EVENT_PAD_DOWN, 9},
    {V_Y, EVENT_PAD_DOWN, 10},     {V_BACK, EVENT_PAD_DOWN, 6},    {V_GUIDE, EVENT_PAD_DOWN, 12},
    {V_START, EVENT_PAD_DOWN, 7},  {V_LSTICK, EVENT_PAD_DOWN, 13}, {V_RSTICK, EVENT_PAD_DOWN, 14},
    {V_LB, EVENT_PAD_DOWN, 11},    {V_RB, EVENT_PAD_DOWN, 5},      {V_UP, EVENT_PAD_HAT, 1},
    {V_DOWN, EVENT_PAD_HAT, 4},    {V_LEFT, EVENT_PAD_HAT, 8},     {V_RIGHT, EVENT_PAD_HAT, 2},
};

TEST_F(Sdl2Pad, AKnownControllerPlaysOnTheGameDefaults) {
    attachController();
    openPad();
    ASSERT_TRUE(hasPad());
    drain();
    for (const ButtonCase &c : buttonCases) {
        SCOPED_TRACE(c.virtualButton);
        std::vector<InputEvent> down = press(c.virtualButton, 1);
        // one event: the raw joystick's own button does not come as well
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].type, c.type);
        EXPECT_EQ(c.type == EVENT_PAD_HAT ? down[0].value : down[0].button, c.value);
        // the d-pad is the hat, which the wait for released buttons does not wait on
        EXPECT_EQ(padButtonHeld(), c.type == EVENT_PAD_HAT ? 0 : 1);
        std::vector<InputEvent> up = press(c.virtualButton, 0);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].type, c.type == EVENT_PAD_HAT ? EVENT_PAD_HAT : EVENT_PAD_UP);
        EXPECT_EQ(c.type == EVENT_PAD_HAT ? up[0].value : up[0].button,
                  c.type == EVENT_PAD_HAT ? HAT_CENTERED : c.value);
        EXPECT_EQ(padButtonHeld(), 0);
    }
}

TEST_F(Sdl2Pad, TheMappingAgreesWithTheGameDefaults) {
    EXPECT_EQ(buttonCases[V_A].value, DEFAULT_JUMP_BUTTON);
    EXPECT_EQ(buttonCases[V_B].value, DEFAULT_PAUSE_BUTTON);
    EXPECT_EQ(buttonCases[V_START].value, DEFAULT_START_BUTTON);
    EXPECT_EQ(buttonCases[V_BACK].value, DEFAULT_SELECT_BUTTON);
    EXPECT_EQ(buttonCases[V_UP].value, DEFAULT_UP_BUTTON);
    EXPECT_EQ(buttonCases[V_DOWN].value, DEFAULT_DOWN_BUTTON);
    EXPECT_EQ(buttonCases[V_LEFT].value, DEFAULT_LEFT_BUTTON);
    EXPECT_EQ(buttonCases[V_RIGHT].value, DEFAULT_RIGHT_BUTTON);
    // the direction defaults double as button numbers: no other button may land on them
    const int directions[] = {DEFAULT_UP_BUTTON, DEFAULT_DOWN_BUTTON, DEFAULT_LEFT_BUTTON,
                              DEFAULT_RIGHT_BUTTON};
    for (const ButtonCase &c : buttonCases)
        for (int d : directions)
            if (c.type == EVENT_PAD_DOWN) {
                EXPECT_NE(c.value, d) << "button " << c.virtualButton;
            }
}

TEST_F(Sdl2Pad, TheDpadCombinesIntoHatBitsAndTheLeftStickIsAxesZeroAndOne) {
    attachController();
    openPad();
    drain();
    EXPECT_EQ(press(V_UP, 1).back().value, HAT_UP);
    EXPECT_EQ(press(V_RIGHT, 1).back().value, HAT_UP | HAT_RIGHT);
    EXPECT_EQ(press(V_UP, 0).back().value, HAT_RIGHT);
    EXPECT_EQ(press(V_RIGHT, 0).back().value, HAT_CENTERED);
    struct AxisCase {
        int axis, value;
    };
    const AxisCase axes[] = {{0, -32768}, {0, 32767}, {1, -32768}, {1, 32767}, {1, 0}};
    for (const AxisCase &a : axes) {
        SDL_JoystickSetVirtualAxis(device, a.axis, static_cast<Sint16>(a.value));
        std::vector<InputEvent> got = drain();
        ASSERT_EQ(got.size(), 1u) << a.axis << " " << a.value;
        EXPECT_EQ(got[0].type, EVENT_PAD_AXIS);
        EXPECT_EQ(got[0].axis, a.axis);
        EXPECT_EQ(got[0].value, a.value);
    }
}

TEST_F(Sdl2Pad, AnUnknownJoystickReportsItsRawControls) {
    attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    openPad();
    ASSERT_TRUE(hasPad());
    drain();
    std::vector<InputEvent> got = press(11, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, EVENT_PAD_DOWN);
    EXPECT_EQ(got[0].button, 11);
    SDL_JoystickSetVirtualHat(device, 0, SDL_HAT_LEFTUP);
    got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, EVENT_PAD_HAT);
    EXPECT_EQ(got[0].value, HAT_LEFT | HAT_UP);
}

// as mapping databases write it: without the checksum of the name (the third and fourth byte)
std::string guidOfUnknownJoystick() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    char guid[64] = "";
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    SDL_JoystickDetachVirtual(index);
    return std::string(guid).replace(4, 4, "0000");
}

// raw button 4 is A, 5 is Start, the hat is the d-pad
std::string mappingFor(const std::string &guid) {
    return guid + ",Test Pad,a:b4,b:b6,start:b5,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8," +
           "leftx:a0,lefty:a1,platform:Linux,";
}

TEST_F(Sdl2Pad, AMappingFileMakesAnUnknownJoystickAController) {
    std::string guid = guidOfUnknownJoystick();
    char path[] = "/tmp/glump4-padsXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string text = "# pads of the player's own\n"
                       "not a mapping at all\n"
                       "03000000ffffffff0000000000000000,Other System,a:b0,platform:Windows,\n" +
                       mappingFor(guid) + "\r\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    addPadMappings(path);
    attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    testing::internal::CaptureStderr();
    openPad();
    std::string messages = testing::internal::GetCapturedStderr();
    unlink(path);
    // the faulty line named once, with the file and its line; the other system's line quietly
    EXPECT_NE(messages.find(std::string(path) + " line 2"), std::string::npos) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    drain();
    std::vector<InputEvent> got = press(4, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, EVENT_PAD_DOWN);
    EXPECT_EQ(got[0].button, DEFAULT_JUMP_BUTTON);
    press(4, 0);
    got = press(5, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].button, DEFAULT_START_BUTTON);
    addPadMappings("");
}

TEST_F(Sdl2Pad, TheEnvironmentsMappingsCountAndItsFaultyLinesAreNamed) {
    std::string guid = guidOfUnknownJoystick();
    SDL_Quit();
    setenv("SDL_GAMECONTROLLERCONFIG", (mappingFor(guid) + "\nbroken\n").c_str(), 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0);
    attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
    testing::internal::CaptureStderr();
    openPad();
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("SDL_GAMECONTROLLERCONFIG line 2"), std::string::npos) << messages;
    drain();
    std::vector<InputEvent> got = press(4, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, EVENT_PAD_DOWN);
    EXPECT_EQ(got[0].button, DEFAULT_JUMP_BUTTON);
    SDL_JoystickSetVirtualHat(device, 0, SDL_HAT_DOWN);
    got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, EVENT_PAD_HAT);
    EXPECT_EQ(got[0].value, HAT_DOWN);
}

TEST_F(Sdl2Pad, APadPluggedInPlaysAtOnceAndPullingItOutLosesTheFocus) {
    openPad();
    EXPECT_FALSE(hasPad());
    attachController();
    drain();
    ASSERT_TRUE(hasPad());
    std::vector<InputEvent> got = press(V_START, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].button, DEFAULT_START_BUTTON);
    SDL_JoystickClose(device);
    device = nullptr;
    SDL_JoystickDetachVirtual(0);
    got = drain();
    bool lost = false;
    for (const InputEvent &e : got) lost = lost || e.type == EVENT_FOCUS_LOST;
    EXPECT_TRUE(lost);
    EXPECT_FALSE(hasPad());
}

}  // namespace
