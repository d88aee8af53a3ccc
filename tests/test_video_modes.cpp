// The video mode each scaling option opens: without one the 320 x 240 back buffer itself is
// presented; with one, or full screen, a 640 x 480 output surface exists beside a
// 320 x 240 back buffer of the same pixel format, which the chosen scaler doubles into it. A
// backend that scales frames itself gets the back buffer for plain doubling instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"
#include "gfx/png.h"
#include "gfx/surface.h"
#include "gfx/video.h"
#include "platform/platform.h"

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
        {{"-fs", "--fill"}, 1, 1, 2},
        {{"-x2", "--fill", "-b24"}, 1, 0, 3},
    };
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(1, gfxSetup());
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
        fillScreen = cmd.fill;
        screen = gfxSetVideoMode();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(ScalingMethod, c.scaling);
        EXPECT_EQ(surfaceWidth(screen), 320);
        EXPECT_EQ(surfaceHeight(screen), 240);
        EXPECT_EQ(screen->format->bytesPerPixel, c.bytes);
        EXPECT_EQ(fs, c.fullScreen);
        gfxInitColors();
        fillRect(screen, 0, 0, 320, 240, BLACK);
        fillRect(screen, 100, 50, 1, 1, mapRGB(screen->format, 255, 255, 255));
        flipScreen();
        // what the player sees after presenting
        Picture shown;
        grabOutput(&shown);
        // plain doubling is the backend's own when it scales frames
        bool gameDoubles = c.scaling > 1 || (c.scaling == 1 && !canScaleFrames());
        EXPECT_EQ(fscreen != nullptr, gameDoubles);
        if (!c.scaling) {
            ASSERT_EQ(shown.w, 320) << "the back buffer itself is presented";
            ASSERT_EQ(shown.h, 240);
            EXPECT_EQ(shown.px[50 * 320 + 100], 0xFFFFFFFFu);
            EXPECT_EQ(shown.px[50 * 320 + 101], 0xFF000000u);
            continue;
        }
        if (gameDoubles) {
            ASSERT_NE(fscreen, nullptr);
            EXPECT_NE(screen, fscreen);
            EXPECT_EQ(surfaceWidth(fscreen), 640);
            EXPECT_EQ(surfaceHeight(fscreen), 480);
            EXPECT_EQ(screen->format, fscreen->format);
        }
        // presenting doubles the back buffer: a white pixel stays white at twice its place
        ASSERT_EQ(shown.w, 640);
        ASSERT_EQ(shown.h, 480);
        EXPECT_EQ(shown.px[100 * 640 + 200], 0xFFFFFFFFu);
    }
    fillScreen = 0;
    gfxShutdown();
    stopPlatform();
}

}  // namespace
