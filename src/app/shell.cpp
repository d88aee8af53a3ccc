// Start-up in its fixed order, the intro screens, the play loop, and the orderly exit.
#include "app/shell.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "app/error.h"
#include "app/fps.h"
#include "app/options.h"
#include "app/screens.h"
#include "flow/play.h"
#include "gfx/archive.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "input/config.h"
#include "input/input.h"
#include "sound/music.h"
#include "sound/sfx.h"
#include "world/level.h"
#include "world/state.h"

Surface *logo = nullptr;
Surface *background = nullptr;

static void startPlatform() {
    if (!gfxSetup()) error("Unable to init SDL", SDL_GetError());
    screen = gfxSetVideoMode();
    if (!screen) error("Unable to set video mode", SDL_GetError());
    gfxInitColors();
    gfxPrepareBlackScreen();
    openJoystick();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) error("SDL_Init", SDL_GetError());
    if (MP_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) < 0) error("Mix_OpenAudio", Mix_GetError());
    Mix_AllocateChannels(16);
    SDL_WM_SetCaption("GLUMP 4 V1.05", nullptr);
    SDL_ShowCursor(SDL_DISABLE);
}

static void applyVolumes() {
    _mus_volume_ = _mus_volume_100_ * 128 / 100;
    _sfx_volume_ = _sfx_volume_100_ * 128 / 100;
    Mix_Volume(-1, _sfx_volume_);
    MP_VolumeMusic(_mus_volume_);
}

int runGame(int argc, char **argv) {
    getConfigFolder();
    CommandLine cmd = {};
    cmd.fs = fs;
    cmd.scalingMethod = ScalingMethod;
    cmd.bpp = bpp;
    cmd.fiftyHz = set50HZMode;
    parseCommandLine(argc, argv, &cmd);
    if (cmd.help) {
        printHelp();
        return 0;
    }
    fs = cmd.fs;
    ScalingMethod = cmd.scalingMethod;
    bpp = cmd.bpp;
    set50HZMode = cmd.fiftyHz;
    setFastPacing(cmd.fast);

    startPlatform();
    openArchives();
    loadSpriteFont();
    logo = loadGFX("logo", 1, 255, 0, 255);
    resetDefaultControls();
    loadConfig();
    applyVolumes();

    done = 0;
    step = 0;
    runScreens(cmd.test ? GAME_SCREEN : 0);
    background = loadGFX("back", 0, 0, 0, 0);
    if (!done) run(cmd.test);
    return exitGame();
}

int exitGame() {
    closeJoystick();
    gfxShutdown();
    freeSurface(logo);
    logo = nullptr;
    freeSurface(background);
    background = nullptr;
    freeBlocks();
    destroyFonts();
    for (int i = 0; i < SFX_COUNT; i++) freeSFX(i);
    freeLevel();
    closeArchives();
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
