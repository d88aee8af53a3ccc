// The set-up shared by the tests that draw in-process: the dummy video driver, a 320 x 240
// screen with its colours, the game's archives from the build folder, the tile images and the
// fonts, and on request the audio device.
#ifndef GLUMP_TESTS_SCREEN_FIXTURE_H
#define GLUMP_TESTS_SCREEN_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/archive.h"
#include "gfx/font.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "platform/platform.h"
#include "sound/sfx.h"

enum ScreenSound { SCREEN_ONLY, SCREEN_AND_SOUND };

// Call through ASSERT_NO_FATAL_FAILURE from SetUpTestSuite.
inline void openTestScreen(ScreenSound sound) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(1, gfxSetup());
    if (sound == SCREEN_AND_SOUND) {
        ASSERT_EQ(0, startAudio()) << platformError();
    }
    fs = 0;
    ScalingMethod = 0;
    screen = gfxSetVideoMode();
    ASSERT_NE(nullptr, screen);
    gfxInitColors();
    gfxPrepareBlackScreen();
    setArchiveFolder(GLUMP_BUILD_DIR "/data");
    ASSERT_EQ(0, openArchives());
    initBlocks();
    loadSpriteFont();
    if (sound == SCREEN_AND_SOUND) {
        ASSERT_EQ(0, openSound()) << platformError();
    }
}

#endif
