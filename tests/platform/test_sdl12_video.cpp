// SDL 1.2's video mode as the game switches it: full screen is a 640 x 480 mode with
// SDL_FULLSCREEN, and switching back gives the window the size it had.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/video.h"
#include "platform/platform.h"

namespace {

struct ToggleCase {
    const char *what;
    int fs, scaling;  // as the command line left them
};

void PrintTo(const ToggleCase &c, std::ostream *os) { *os << c.what; }

class Sdl12Toggle : public ::testing::TestWithParam<ToggleCase> {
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
};

bool fullScreen(const SDL_Surface *s) { return (s->flags & SDL_FULLSCREEN) != 0; }

TEST_P(Sdl12Toggle, FullScreenIsADoubledModeAndTheWindowGetsItsSizeBack) {
    const ToggleCase &c = GetParam();
    fs = c.fs;
    ScalingMethod = c.scaling;
    screen = gfxSetVideoMode();
    ASSERT_NE(screen, nullptr);
    gfxInitColors();
    gfxPrepareBlackScreen();
    SDL_Surface *out = SDL_GetVideoSurface();
    ASSERT_NE(out, nullptr);
    int startW = out->w;
    EXPECT_EQ(fullScreen(out), c.fs != 0);

    ASSERT_EQ(toggleFullScreen(), 0);
    out = SDL_GetVideoSurface();
    EXPECT_EQ(fullScreen(out), !c.fs);
    if (!c.fs) {
        EXPECT_EQ(out->w, 640);
        EXPECT_EQ(out->h, 480);
    }

    ASSERT_EQ(toggleFullScreen(), 0);
    out = SDL_GetVideoSurface();
    EXPECT_EQ(out->w, startW);
    EXPECT_EQ(fullScreen(out), c.fs != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Sdl12Toggle,
    ::testing::Values(ToggleCase{"a 320 x 240 window", 0, 0}, ToggleCase{"a Scale2X window", 0, 2},
                      ToggleCase{"a game started full screen", 1, 1},
                      ToggleCase{"full screen with scanlines", 1, 3}));

}  // namespace
