// SDL2's window as the game hears and switches it: only a lost keyboard focus taps the pause
// key, and only while play asks for it; the close button quits; the game's full screen switch
// takes the desktop and gives the window back its size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/video.h"
#include "input/events.h"
#include "input/input.h"
#include "platform/platform.h"
#include "platform/sdl2/backend.h"

namespace {

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(outputWindow());
    return e;
}

struct FocusCase {
    const char *what;
    int pausing;  // the play loop's pauseOnFocusLoss
    Uint8 event;
    int typed;
};

void PrintTo(const FocusCase &c, std::ostream *os) { *os << c.what; }

class Sdl2Focus : public ::testing::TestWithParam<FocusCase> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(0, startVideo());
        ASSERT_EQ(0, openOutput(320, 240, 16, 0));
        setEventSource(nullptr);  // the real queue
        resetDefaultControls();
        checkInput();
        lastKey = lastKeyTyped = lastKeySym = 0;
        done = 0;
    }
    void TearDown() override {
        pauseOnFocusLoss = 0;
        done = 0;
        stopPlatform();
    }
};

TEST_P(Sdl2Focus, ALostFocusTapsThePauseKeyOnlyWhenPlayAsks) {
    const FocusCase &c = GetParam();
    SDL_Event e = windowEvent(c.event);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    pauseOnFocusLoss = c.pausing;
    checkInput();
    EXPECT_EQ(lastKeyTyped, c.typed);
    EXPECT_EQ(lastKey, 0);
    EXPECT_EQ(lastKeySym, c.typed ? PAUSE_KEY : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Sdl2Focus,
    ::testing::Values(FocusCase{"focus lost in play", 1, SDL_WINDOWEVENT_FOCUS_LOST, INPUT_PAUSE},
                      FocusCase{"focus lost outside play", 0, SDL_WINDOWEVENT_FOCUS_LOST, 0},
                      FocusCase{"focus gained", 1, SDL_WINDOWEVENT_FOCUS_GAINED, 0},
                      FocusCase{"only the mouse left", 1, SDL_WINDOWEVENT_LEAVE, 0},
                      FocusCase{"minimised without a focus change", 1, SDL_WINDOWEVENT_MINIMIZED, 0},
                      FocusCase{"resized", 1, SDL_WINDOWEVENT_SIZE_CHANGED, 0}));

TEST_F(Sdl2Focus, TheCloseButtonQuits) {
    SDL_Event e = {};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    checkInput();
    EXPECT_EQ(done, 1);
}

struct ToggleCase {
    const char *what;
    int fs, scaling;  // as the command line left them
};

void PrintTo(const ToggleCase &c, std::ostream *os) { *os << c.what; }

class Sdl2Toggle : public ::testing::TestWithParam<ToggleCase> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(0, startVideo());
        bpp = 16;
    }
    void TearDown() override {
        gfxShutdown();
        stopPlatform();
    }
    static bool fullScreen() {
        return (SDL_GetWindowFlags(outputWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    static void windowSize(int *w, int *h) { SDL_GetWindowSize(outputWindow(), w, h); }
};

TEST_P(Sdl2Toggle, FullScreenTakesTheDesktopAndTheWindowGetsItsSizeBack) {
    const ToggleCase &c = GetParam();
    fs = c.fs;
    ScalingMethod = c.scaling;
    screen = gfxSetVideoMode();
    ASSERT_NE(screen, nullptr);
    gfxInitColors();
    gfxPrepareBlackScreen();
    EXPECT_EQ(fullScreen(), c.fs != 0);
    if (!c.fs) SDL_SetWindowSize(outputWindow(), 700, 600);  // the player's own size
    int startW, startH;
    windowSize(&startW, &startH);

    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    int w, h;
    ASSERT_EQ(toggleFullScreen(), 0);
    EXPECT_EQ(fullScreen(), !c.fs);
    windowSize(&w, &h);
    if (c.fs) {
        // started full screen: the window takes the size of the frame it shows
        EXPECT_EQ(w, c.scaling ? 640 : 320);
    } else {
        // the desktop as it is: the dummy driver's one mode
        EXPECT_EQ(w, desktop.w);
        EXPECT_EQ(h, desktop.h);
    }

    ASSERT_EQ(toggleFullScreen(), 0);
    EXPECT_EQ(fullScreen(), c.fs != 0);
    windowSize(&w, &h);
    EXPECT_EQ(w, c.fs ? desktop.w : startW);
    EXPECT_EQ(h, c.fs ? desktop.h : startH);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Sdl2Toggle,
    ::testing::Values(ToggleCase{"a 320 x 240 window", 0, 0}, ToggleCase{"a Scale2X window", 0, 2},
                      ToggleCase{"a game started full screen", 1, 1},
                      ToggleCase{"full screen with scanlines", 1, 3}));

}  // namespace
