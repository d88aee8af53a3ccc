// The configuration reader: the input is glump4.cfg. What it loads is saved and read back, and
// must come back the same.
#include <cstring>

#include "fuzz_common.h"
#include "input/config.h"
#include "input/input.h"
#include "sound/music.h"

// Every setting the file holds (the five mixer flags are bits of mpFlags).
static int *const settingPointers[] = {
    &_mus_volume_100_, &_sfx_volume_100_, &JUMP_BUTTON,     &PAUSE_BUTTON,    &START_BUTTON,
    &UP_BUTTON,        &DOWN_BUTTON,      &LEFT_BUTTON,     &RIGHT_BUTTON,    &JUMP_KEY,
    &PAUSE_KEY,        &START_KEY,        &UP_KEY,          &DOWN_KEY,        &LEFT_KEY,
    &RIGHT_KEY,        &mpFlags,          &mpResamplingMode, &mpReverbDepth,  &mpReverbDelay,
    &mpBassAmount,     &mpBassRange,      &mpSurroundDepth, &mpSurroundDelay, &cfgUp2Jump};

enum { SETTINGS = sizeof settingPointers / sizeof settingPointers[0] };

struct Settings {
    int values[SETTINGS];
};

static Settings takeSettings() {
    Settings s = {};
    for (int i = 0; i < SETTINGS; i++) s.values[i] = *settingPointers[i];
    return s;
}

// The game's defaults, with the delays and ranges already inside the bounds the reader keeps
// them in, so a saved file reads back to exactly what was saved.
static void resetSettings() {
    resetDefaultControls();
    _mus_volume_100_ = 100;
    _sfx_volume_100_ = 15;
    mpFlags = 3;
    mpResamplingMode = 1;
    mpReverbDepth = mpBassAmount = mpSurroundDepth = 0;
    mpReverbDelay = 40;
    mpBassRange = 10;
    mpSurroundDelay = 5;
    cfgUp2Jump = 0;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::enterScratchFolder();
    getConfigFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    resetSettings();
    fuzz::writeFile("glump4.cfg", data, size);
    loadConfig();
    Settings loaded = takeSettings();
    dumpConfig();
    resetSettings();
    loadConfig();
    Settings reloaded = takeSettings();
    if (std::memcmp(&loaded, &reloaded, sizeof loaded) != 0) {
        for (int i = 0; i < SETTINGS; i++)
            if (loaded.values[i] != reloaded.values[i])
                std::fprintf(stderr, "setting %d: loaded %d, read back %d\n", i, loaded.values[i],
                             reloaded.values[i]);
        std::abort();
    }
    return 0;
}
