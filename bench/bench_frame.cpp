// The cost of one frame: the world update, the drawing of the field and the output scalers.
// Run from the build folder (where data/ is): SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bench/bench_frame
#include <benchmark/benchmark.h>

#include "gfx/archive.h"
#include "gfx/font.h"
#include "gfx/scalers.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "world/anims.h"
#include "world/draw.h"
#include "world/hero.h"
#include "world/level.h"
#include "world/monsters.h"
#include "world/platforms.h"

namespace {

// The one hero every benchmark updates and draws; it is shared, so his state carries over from one
// iteration and one benchmark to the next.
Figure hero;

// The static flag lets each benchmark call this first while the game is set up only once per
// process; level 1 is loaded and the hero placed at x 16, y 144.
void setUpGame() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    gfxSetup();
    ScalingMethod = 1;
    screen = gfxSetVideoMode();
    gfxInitColors();
    gfxPrepareBlackScreen();
    openArchives();
    loadSpriteFont();
    initBlocks();
    level = 1;
    startx = 16;
    starty = 100;
    loadLevel(levelNames[level]);
    placeFigure(&hero, startx, 144);
}

// One world step without drawing: the active animations, every monster slot, the platforms, then
// the hero's walk.
void worldUpdate(benchmark::State &state) {
    setUpGame();
    for (auto _ : state) {
        for (int i = 0; i < MAX_ANIMS; i++)
            if (aos[i].active) updateAnimation(&aos[i], &hero);
        for (int i = 0; i < MONSTER_SLOTS; i++) updateMonster(&monst[i], &hero, step);
        // Cleared each step and set to the index of each platform whose update returns nonzero, so
        // when several do, the highest index wins.
        hero.platform = -1;
        for (int i = 0; i < pcount; i++)
            if (updatePlatform(&platforms[i], &hero)) hero.platform = i;
        // Zero for every input, so the hero walks with nothing held.
        walk(&hero, 0, 0, 0, 0, step);
    }
}
BENCHMARK(worldUpdate);

void drawField(benchmark::State &state) {
    setUpGame();
    // Starts at 200 and rises each iteration, so every drawScreen call gets a new frame number.
    int frame = 200;
    for (auto _ : state) drawScreen(frame++, &hero, 0);
}
BENCHMARK(drawField);

void scaler(benchmark::State &state) {
    setUpGame();
    // Drawn once, untimed, so the scalers read a filled screen; each iteration then scales that
    // same picture.
    drawScreen(200, &hero, 0);
    for (auto _ : state) runScaler(static_cast<int>(state.range(0)));
}
// Runs the scaler benchmark once for each argument 1 to 5, which runScaler takes as the scaler to
// use.
BENCHMARK(scaler)->DenseRange(1, 5);

}  // namespace

// Supplies main, which reads the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
