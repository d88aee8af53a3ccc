// Start-up in its fixed order, the intro screens, the play loop, and the orderly exit.
#include "app/shell.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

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
#include "hiscore/hiscores.h"
#include "input/config.h"
#include "input/input.h"
#include "input/replay.h"
#include "input/signals.h"
#include "platform/platform.h"
#include "sound/music.h"
#include "sound/sfx.h"
#include "world/level.h"
#include "world/checksum.h"
#include "world/random.h"
#include "world/state.h"

Surface *logo = nullptr;
Surface *background = nullptr;

static void startPlatform(int useJoystick) {
    if (!gfxSetup()) error("Unable to init SDL", platformError());
    screen = gfxSetVideoMode();
    if (!screen) error("Unable to set video mode", platformError());
    gfxInitColors();
    gfxPrepareBlackScreen();
    // a replay reads no device: a joystick held during it must not change the game
    if (useJoystick) openJoystick();
    if (startAudio() < 0) error("SDL_Init", platformError());
    if (openSound() < 0) error("Mix_OpenAudio", platformError());
    setWindowTitle("GLUMP 4 V1.05");
    hideMouseCursor();
}

static void applyVolumes() {
    setSfxVolume(_sfx_volume_100_);
    setMusicVolume(_mus_volume_100_);
}

static Recording recording;
static unsigned recordingSeed = 0;  // the random seed of a recorded or replayed run, 0 for none

static uint32_t checksumNow() { return checksumWorld(currentHero()); }

static void saveShot(const char *path) {
    if (saveScreenshot(path) != 0) std::fprintf(stderr, "glump4: cannot write %s\n", path);
}

// A replay has run its course: say where the game stands, then leave as a quit would.
static void replayFinished(long polls) {
    std::printf("level %d score %d lives %d stars %d completed %s polls %ld\n", level, score, lives,
                stars, levelCompleted ? "yes" : "no", polls);
    std::fflush(stdout);
    std::exit(exitGame());
}

static FILE *traceFile = nullptr;

// one line a poll: where the hero is and how the level stands
static void tracePoll(long poll) {
    const Figure *h = currentHero();
    std::fprintf(traceFile, "%ld level %d x %d y %d vy %d alive %d dying %d step %d stars %d "
                 "lives %d score %d energy %d air %d\n",
                 poll, level, h->x, h->y, h->vy, h->alive, h->dying, step, stars, lives, score,
                 timeLeft, airLeft);
}

// Recording, replay and screenshots; 0 when the run may go on, else the exit status.
static int setUpRecording(CommandLine *cmd) {
    static const ReplayHooks hooks = {checksumNow, saveShot, replayFinished, tracePoll};
    setReplayHooks(&hooks);
    unsigned seed = 1;
    if (cmd->replay) {
        char err[256];
        if (startReplay(cmd->replay, &recording, err, sizeof err) != 0) {
            std::fprintf(stderr, "glump4: recording %s: %s\n", cmd->replay, err);
            return 1;
        }
        if (cmd->level && cmd->level != recording.level) {
            std::fprintf(stderr, "glump4: recording %s was made with --level %d\n", cmd->replay,
                         recording.level);
            return 1;
        }
        cmd->level = recording.level;
        cmd->test = recording.test;
        seed = recording.seed;
    } else if (cmd->record) {
        seed = static_cast<unsigned>(std::time(nullptr));
    }
    if (cmd->record) {
        if (startRecording(cmd->record, seed, cmd->level, cmd->test) != 0) {
            std::fprintf(stderr, "glump4: cannot write the recording %s\n", cmd->record);
            return 1;
        }
    }
    if (cmd->replay || cmd->record) {
        // the same seed and no dropped frames make the same game
        seedRandom(seed);
        recordingSeed = seed;
        frameExact = 1;
        setFrameSkipping(0);
    }
    for (int i = 0; i < cmd->shots; i++) addShot(cmd->shotPoll[i], cmd->shotFile[i]);
    if (cmd->trace) {
        traceFile = std::fopen(cmd->trace, "w");
        if (!traceFile) {
            std::fprintf(stderr, "glump4: cannot write the trace %s\n", cmd->trace);
            return 1;
        }
        traceEveryPoll();
    }
    return 0;
}

int runGame(int argc, char **argv) {
    getConfigFolder();
    CommandLine cmd = {};
    cmd.fs = fs;
    cmd.scalingMethod = ScalingMethod;
    cmd.bpp = bpp;
    cmd.fiftyHz = set50HZMode;
    parseCommandLine(argc, argv, &cmd);
    if (cmd.missingValue) {
        std::fprintf(stderr, "glump4: option %s needs a value\n", cmd.missingValue);
        return 1;
    }
    if (cmd.help == HELP_VERSION)
        printVersion();
    else if (cmd.help)
        printHelp(cmd.help == HELP_FULL);
    if (cmd.help) return 0;
    if (cmd.unknown && strictOptions) {
        std::fprintf(stderr, "glump4: unknown option %s\n", cmd.unknown);
        printHelp(0);
        return 1;
    }
    fs = cmd.fs;
    ScalingMethod = cmd.scalingMethod;
    bpp = cmd.bpp;
    fillScreen = cmd.fill;
    set50HZMode = cmd.fiftyHz;
    setFastPacing(cmd.fast);
    int status = setUpRecording(&cmd);
    if (status) return status;
    // before the video library, which then leaves these signals to the game
    catchQuitSignals();

    startPlatform(!cmd.replay);
    openArchives();
    loadSpriteFont();
    logo = loadGFX("logo", 1, 255, 0, 255);
    resetDefaultControls();
    loadConfig();
    applyVolumes();

    done = 0;
    step = 0;
    if (!cmd.level) runScreens(cmd.test ? GAME_SCREEN : 0);
    background = loadGFX("back", 0, 0, 0, 0);
    loadHiscores(0);
    // the names drawn for the table must not shift the random numbers of a recorded run
    if (recordingSeed) seedRandom(recordingSeed);
    directLevel = cmd.test ? 0 : cmd.level;
    if (!done) run(cmd.test);
    if (cmd.replay) replayFinished(completedPolls());
    return exitGame();
}

int exitGame() {
    stopRecording();
    if (traceFile) std::fclose(traceFile);
    traceFile = nullptr;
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
    closeSound();
    stopPlatform();
    return 0;
}
