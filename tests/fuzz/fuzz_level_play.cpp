// The level loader followed by a few hundred frames of play: the input is a level file, and
// the bytes after its grid are the held directions and buttons, one byte a frame, repeated.
#include "fuzz_common.h"
#include "world/anims.h"
#include "world/draw.h"
#include "world/hero.h"
#include "world/level.h"
#include "world/monsters.h"
#include "world/platforms.h"
#include "world/state.h"

enum { FRAMES = 300, FIRST_PLAY_FRAME = 181, HEADER_BYTES = 2 };

static Figure hero;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::openFuzzScreen();
    fuzz::loadGamePictures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    level = 1;
    setStart(0, 0, 0);
    killMonsters();
    clearAnims();
    if (buildLevel(data, static_cast<int32_t>(size)) != 0) {
        freeLevel();
        return 0;
    }
    size_t grid = HEADER_BYTES + static_cast<size_t>(mapLength) * MAP_ROWS;
    const uint8_t *script = data + grid;
    size_t scriptLength = size - grid;
    hero = Figure();
    hero.platform = -1;
    placeFigure(&hero, startx, starty);
    for (int frame = 0; frame < FRAMES; frame++) {
        // without a script the hero walks right and jumps now and then
        int held = scriptLength ? script[frame % scriptLength] : (frame % 40 < 8 ? 6 : 2);
        updateAnims(&hero);
        updateMonsters(&hero);
        updatePlatforms(&hero);
        if (hero.alive) walk(&hero, held & 1, held >> 1 & 1, held >> 2 & 1, held >> 3 & 1, step);
        drawScreen(FIRST_PLAY_FRAME + frame, &hero, 0);
    }
    freeLevel();
    return 0;
}
