// The output scalers against the memory floor. Every scaler writes a whole 640 x 480 frame, so
// none can beat a plain memcpy of that many bytes; each is timed on a real frame of the level 5
// route and printed as the ratio of its median time to the median memcpy of the same run. The
// rounds take every measurement in turn, so a busy machine slows them all alike.
// Run from the build folder (make bench): bench/bench_scalers
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/shell.h"
#include "gfx/archive.h"
#include "gfx/bmp.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/scalers.h"
#include "gfx/tileset.h"
#include "gfx/video.h"
#include "world/anims.h"
#include "world/draw.h"
#include "world/hero.h"
#include "world/level.h"
#include "world/monsters.h"
#include "world/platforms.h"
#include "world/state.h"

namespace {

enum { ROUNDS = 401, ROUTE_LEVEL = 5, SHOT_POLL = 3000 };

// where the hero and the scroll stood at the chosen poll of the route
struct Scene {
    int step, x, y;
};

// Plays the level's route in the real game up to the poll, keeping the back buffer and the trace.
bool playRoute(const std::string &dir, Scene *scene) {
    std::string cmd = "cd " + dir + " && ln -sfn " GLUMP_BUILD_DIR "/data data && " +
                      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " GLUMP_BINARY " --level " +
                      std::to_string(ROUTE_LEVEL) + " --replay " GLUMP_BUILD_DIR "/routes/glump40" +
                      std::to_string(ROUTE_LEVEL) + ".rec --fast --shot " +
                      std::to_string(SHOT_POLL) + ":frame.bmp --trace trace.txt > /dev/null";
    if (std::system(cmd.c_str()) != 0) return false;
    FILE *f = std::fopen((dir + "/trace.txt").c_str(), "r");
    if (!f) return false;
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) {
        long poll;
        int lvl, vy, alive, dying;
        found = std::sscanf(line, "%ld level %d x %d y %d vy %d alive %d dying %d step %d", &poll,
                            &lvl, &scene->x, &scene->y, &vy, &alive, &dying, &scene->step) == 8 &&
                poll == SHOT_POLL;
    }
    std::fclose(f);
    return found;
}

Surface *makeSurface(int w, int h, int depth) {
    return createSurface(w, h, formatOfDepth(depth));
}

// one line of the table: a piece of work, timed with screen and fscreen set to its surfaces
struct Row {
    const char *name;
    void (*work)();
    void (*prepare)();  // untimed, before each round's work
    Surface *in, *out;
    double goal;
    std::vector<double> us;
};

unsigned char *floorSrc, *floorDst;
size_t floorBytes;
void copyFloor() { std::memcpy(floorDst, floorSrc, floorBytes); }
unsigned char *floor24Src, *floor24Dst;
void copyFloor24() { std::memcpy(floor24Dst, floor24Src, 640 * 480 * 3); }

Scene scene;
Figure hero;
int frame;

// The route's world at the chosen poll; played on by the bench with the hero standing, it is
// started afresh every second of play, before a monster can reach him and change the picture.
void startScene() {
    killMonsters();
    clearAnims();
    loadLevel(levelNames[ROUTE_LEVEL]);
    moveForward(scene.step - step);
    placeFigure(&hero, scene.x, scene.y);
    frame = 200;
}

void keepScene() {
    if (frame >= 260) startScene();
}

// one frame of play as the -s2x game runs it: the world update, the drawing, the doubling
void wholeFrame() {
    updateAnims(&hero);
    updateMonsters(&hero);
    updatePlatforms(&hero);
    if (hero.alive) walk(&hero, 0, 0, 0, 0, step);
    drawScreen(frame++, &hero, 0);
    Scale2X();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void timeRows(std::vector<Row> *rows) {
    for (int r = 0; r < ROUNDS; r++)
        for (Row &row : *rows) {
            screen = row.in;
            fscreen = row.out;
            if (row.prepare) row.prepare();
            // once untimed, so each piece of work is timed with its own memory in the caches
            row.work();
            auto t0 = std::chrono::steady_clock::now();
            row.work();
            auto t1 = std::chrono::steady_clock::now();
            row.us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
}

void printRows(const std::vector<Row> &rows, const char *title) {
    double floorUs = median(rows[0].us);
    std::printf("\n%s\n", title);
    std::printf("  %-44s %9s %7s %6s\n", "", "median", "ratio", "goal");
    for (const Row &row : rows) {
        double us = median(row.us);
        std::printf("  %-44s %7.1f us %7.2f", row.name, us, us / floorUs);
        if (row.goal > 0)
            std::printf(" %6.1f %s\n", row.goal, us / floorUs <= row.goal ? "met" : "MISSED");
        else
            std::printf("\n");
    }
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/glumpbenchXXXXXX";
    std::string dir = mkdtemp(tmpl);
    bool played = playRoute(dir, &scene);
    Bitmap shot;
    const char *why = "";
    bool loaded = played && loadBmpFile((dir + "/frame.bmp").c_str(), &shot, &why) == 0 &&
                  shot.w == 320 && shot.h == 240;
    std::system(("rm -rf " + dir).c_str());
    if (!loaded) {
        std::fprintf(stderr, "bench_scalers: the level %d route did not reach poll %d\n",
                     ROUTE_LEVEL, SHOT_POLL);
        return 1;
    }

    Surface *game = makeSurface(320, 240, 16);
    Surface *frame16 = makeSurface(320, 240, 16), *out16 = makeSurface(640, 480, 16);
    Surface *frame24 = makeSurface(320, 240, 24), *out24 = makeSurface(640, 480, 24);
    for (Surface *frame : {frame16, frame24})
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++) {
                uint32_t rgb = shot.rgb[static_cast<size_t>(y) * 320 + x];
                putPixel(frame, x, y,
                         mapRGB(frame->format, static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 0xFF),
                                static_cast<int>(rgb & 0xFF)));
            }

    // the world of the route at that poll, for the whole frame
    screen = game;
    gfxInitColors();
    gfxPrepareBlackScreen();
    setArchiveFolder(GLUMP_BUILD_DIR "/data");
    openArchives();
    initBlocks();
    loadSpriteFont();
    background = loadGFX("back", 0, 0, 0, 0);
    level = ROUTE_LEVEL;
    lives = 3;
    startScene();

    floorBytes = 640 * 480 * 2;
    floorSrc = static_cast<unsigned char *>(std::malloc(floorBytes));
    floorDst = static_cast<unsigned char *>(std::malloc(floorBytes));
    floor24Src = static_cast<unsigned char *>(std::malloc(640 * 480 * 3));
    floor24Dst = static_cast<unsigned char *>(std::malloc(640 * 480 * 3));
    std::memset(floorSrc, 1, floorBytes);
    std::memset(floor24Src, 1, 640 * 480 * 3);

    std::vector<Row> rows16 = {
        {"floor: memcpy of 614400 bytes", copyFloor, nullptr, frame16, out16, 0, {}},
        {"zoom2", zoom2, nullptr, frame16, out16, 1.3, {}},
        {"Scanline2x", Scanline2x, nullptr, frame16, out16, 1.8, {}},
        {"Bilinear2", Bilinear2, nullptr, frame16, out16, 4, {}},
        {"Scale2X", Scale2X, nullptr, frame16, out16, 3.5, {}},
        {"antiAlias2", antiAlias2, nullptr, frame16, out16, 5, {}},
        {"whole -s2x frame (update + draw + Scale2X)", wholeFrame, keepScene, game, out16, 8, {}},
    };
    std::vector<Row> rows24 = {
        {"floor: memcpy of 921600 bytes", copyFloor24, nullptr, frame24, out24, 0, {}},
        {"zoom2", zoom2, nullptr, frame24, out24, 0, {}},
        {"Scanline2x", Scanline2x, nullptr, frame24, out24, 0, {}},
        {"Bilinear2", Bilinear2, nullptr, frame24, out24, 0, {}},
        {"Scale2X", Scale2X, nullptr, frame24, out24, 0, {}},
        {"antiAlias2", antiAlias2, nullptr, frame24, out24, 0, {}},
    };
    timeRows(&rows16);
    timeRows(&rows24);
    std::printf("Output scalers on poll %d of the level %d route, median of %d rounds, as ratios "
                "to the floor of the same run", SHOT_POLL, ROUTE_LEVEL, ROUNDS);
    printRows(rows16, "16-bit (5-6-5)");
    printRows(rows24, "24-bit (3 bytes a pixel; no goals)");
    return 0;
}
