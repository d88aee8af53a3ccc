// The video mode each scaling option opens: without one the video surface itself is the
// 320 x 240 back buffer; with one, or full screen, a 640 x 480 output surface exists beside a
// 320 x 240 back buffer of the same pixel format, which the chosen scaler doubles into it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"
#include "gfx/video.h"

namespace {

struct ModeCase {
    std::vector<const char *> args;
    int scaling;     // the scaler that doubles the picture, 0 for none
    int fullScreen;
    int bytes;       // per pixel
};

TEST(VideoModes, EveryScalingOptionOpensItsSurfaces) {
    static const ModeCase cases[] = {
        {{}, 0, 0, 2},
        {{"-x1"}, 0, 0, 2},
        {{"-x2"}, 1, 0, 2},
        {{"-s2x"}, 2, 0, 2},
        {{"-sl2"}, 3, 0, 2},
        {{"-bl2"}, 4, 0, 2},
        {{"-aa"}, 5, 0, 2},
        {{"-fs"}, 1, 1, 2},
        {{"-fs", "-s2x"}, 2, 1, 2},
        {{"-b24"}, 0, 0, 3},
        {{"-bl2", "-b24"}, 4, 0, 3},
        {{"-fs", "-t"}, 0, 0, 2},
    };
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    for (const ModeCase &c : cases) {
        std::string label;
        for (const char *a : c.args) label += std::string(a) + " ";
        SCOPED_TRACE(label);
        std::vector<char *> argv = {const_cast<char *>("glump4")};
        for (const char *a : c.args) argv.push_back(const_cast<char *>(a));
        CommandLine cmd = {};
        cmd.bpp = 16;
        parseCommandLine(static_cast<int>(argv.size()), argv.data(), &cmd);
        fs = cmd.fs;
        ScalingMethod = cmd.scalingMethod;
        bpp = cmd.bpp;
        screen = gfxSetVideoMode();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(ScalingMethod, c.scaling);
        EXPECT_EQ(surfaceWidth(screen), 320);
        EXPECT_EQ(surfaceHeight(screen), 240);
        EXPECT_EQ(screen->format->BytesPerPixel, c.bytes);
        SDL_Surface *shown = SDL_GetVideoSurface();
        if (!c.scaling) {
            EXPECT_EQ(fscreen, nullptr);
            EXPECT_EQ(screen, shown) << "the game draws straight into the video surface";
            continue;
        }
        ASSERT_NE(fscreen, nullptr);
        EXPECT_EQ(fscreen, shown);
        EXPECT_NE(screen, fscreen);
        EXPECT_EQ(surfaceWidth(fscreen), 640);
        EXPECT_EQ(surfaceHeight(fscreen), 480);
        EXPECT_EQ(!!(fscreen->flags & SDL_FULLSCREEN), c.fullScreen);
        const SDL_PixelFormat *a = screen->format, *b = fscreen->format;
        EXPECT_EQ(a->BitsPerPixel, b->BitsPerPixel);
        EXPECT_EQ(a->Rmask, b->Rmask);
        EXPECT_EQ(a->Gmask, b->Gmask);
        EXPECT_EQ(a->Bmask, b->Bmask);
        // presenting doubles the back buffer: a white pixel covers its 2 x 2 block
        gfxInitColors();
        SDL_FillRect(screen, nullptr, BLACK);
        SDL_Rect dot = {100, 50, 1, 1};
        SDL_FillRect(screen, &dot, SDL_MapRGB(screen->format, 255, 255, 255));
        flipScreen();
        int r, g, bl;
        readPixel(fscreen, 200, 100, &r, &g, &bl);
        EXPECT_EQ(r + g + bl, 3 * 255);
    }
    gfxShutdown();
    SDL_Quit();
}

}  // namespace
