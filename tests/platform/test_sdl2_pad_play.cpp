// A known controller plays the game with no binding: SDL2's virtual controller drives the
// game's own input state as a player's pad would, in play and in the menus.
#include <gtest/gtest.h>

#include <SDL.h>

#include "input/input.h"
#include "platform/platform.h"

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

}  // namespace
