// The level file: loading the grid, turning its markers into game state, and bringing
// columns to life as the screen reaches them.
#include "world/level.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/error.h"
#include "gfx/archive.h"
#include "input/config.h"
#include "world/monsters.h"
#include "world/platforms.h"
#include "world/random.h"
#include "world/state.h"
#include "world/tiles.h"

enum {
    HEADER_BYTES = 2,
    FILE_CODES = 256,
    SCAN_COLUMNS = 21,  // the screen and the column beyond it
    SCROLL_IN = 320
};

static const char *const CANT_LOAD = "Can't load file";

// what the loader makes of each tile code while it copies the grid and walks it
enum { ROLE_NONE, ROLE_MARKER, ROLE_GAME_MARKER, ROLE_DOOR, ROLE_STAR, ROLE_FRUIT, ROLE_GHOST,
       ROLE_PLATFORM };

static int roleOf(int code) {
    switch (code) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 65: case 68:
        return ROLE_MARKER;
    case TILE_HERO_IDLE:
        return ROLE_GAME_MARKER;  // the idle picture is a marker only in game levels
    case TILE_DOOR_OPEN_TL:
        return ROLE_DOOR;
    case TILE_STAR:
        return ROLE_STAR;
    case TILE_FRUIT:
        return ROLE_FRUIT;
    case TILE_GHOST_A: case TILE_GHOST_B:
        return ROLE_GHOST;
    case TILE_PLATFORM:
        return ROLE_PLATFORM;
    default:
        return ROLE_NONE;
    }
}

static const int FRUITS[4] = {TILE_FRUIT, 231, 232, 233};

// monster spawn codes and trap codes, turned into working tiles when their column is scanned
struct SpawnRule {
    int code;
    int kind;   // monster kind, 0 = none
    int after;  // tile left in both grids
};
static const SpawnRule SPAWNS[] = {
    {9, 1, TILE_EMPTY},  {13, 2, TILE_EMPTY},  {33, 3, TILE_EMPTY},         {53, 5, TILE_WATER},
    {67, 6, TILE_EMPTY}, {121, 6, TILE_EMPTY}, {TILE_SPIKES, 0, TILE_TRAP_ARMED}};

static int isMarker(int code) {
    int role = roleOf(code);
    return role == ROLE_MARKER || (role == ROLE_GAME_MARKER && level > 0);
}

static int randomFruit() { return FRUITS[nextRandom() & 3]; }

static int chosenFruit() { return fruitType >= 0 ? FRUITS[fruitType & 3] : randomFruit(); }

void freeLevel() {
    std::free(mapData);
    std::free(mapOri);
    mapData = nullptr;
    mapOri = nullptr;
    mapLength = 0;
}

// Copies the tile bytes, clearing the start markers; the last marker sets the start
// unless a checkpoint already chose it.
static void copyTiles(const unsigned char *tiles) {
    int cells = mapLength * MAP_ROWS;
    for (int i = 0; i < cells; i++) {
        int t = tiles[i];
        if (t >= TILE_CODES) t = TILE_EMPTY;
        if (isMarker(t)) {
            t = TILE_EMPTY;
            if (startf == 0) {
                startx = (i / MAP_ROWS) * TILE_SIZE;
                starty = (i % MAP_ROWS - 1) * TILE_SIZE;
            }
        }
        mapData[i] = t;
    }
}

// Interprets door, stars, fruit, ghosts and platforms, in grid order, until 64 platforms exist.
static void readMarkers() {
    int cells = mapLength * MAP_ROWS;
    pcount = 0;
    stars0 = 0;
    door = -1;
    for (int i = 0; i < cells && pcount < PLATFORM_SLOTS; i++) {
        int col = i / MAP_ROWS, row = i % MAP_ROWS;
        int role = roleOf(mapData[i]);
        if (role == ROLE_STAR && simplyGo > 0) role = ROLE_FRUIT;
        if (role == ROLE_DOOR) {
            door = i;
        } else if (role == ROLE_STAR) {
            // stars behind the restart lie left of the screen, which never scrolls back
            if (col * TILE_SIZE >= startx - TILE_SIZE) stars0++;
        } else if (role == ROLE_FRUIT) {
            mapData[i] = chosenFruit();
        } else if (role == ROLE_GHOST) {
            mapData[i] = TILE_GHOST_MARK;
        } else if (role == ROLE_PLATFORM) {
            mapData[i] = TILE_EMPTY;
            platforms[pcount].x = col * TILE_SIZE;
            platforms[pcount].y = row * TILE_SIZE;
            platforms[pcount].dy = 1;
            pcount++;
        }
    }
}

static unsigned char *readLevelFile(const char *name, int32_t *size) {
    if (name) return loadQPKFile(QPK_MAPS, name, "bin", size);
    long fileSize = 0;
    unsigned char *file = loadBINFile(TEST_MAP_PATH, &fileSize);
    *size = fileSize > INT32_MAX ? INT32_MAX : static_cast<int32_t>(fileSize);
    return file;
}

int buildLevel(const unsigned char *file, int32_t size) {
    loaded = 0;
    step = 0;
    if (size < HEADER_BYTES) return -1;
    int columns = (file[0] | file[1] << 8) + 1;
    // a short file would be read past its end
    if (size - HEADER_BYTES < columns * MAP_ROWS) return -1;
    freeLevel();
    mapLength = columns;
    size_t bytes = sizeof(int32_t) * MAP_ROWS * static_cast<size_t>(columns);
    mapData = static_cast<int32_t *>(std::malloc(bytes));
    mapOri = static_cast<int32_t *>(std::malloc(bytes));
    if (!mapData || !mapOri) return -1;

    copyTiles(file + HEADER_BYTES);
    readMarkers();
    stars = stars0;
    if (stars > 0) {
        // the door must open when the last star is eaten
        if (!isDoorInside(door)) return -1;
        setDoor(0);
    }

    int start = startx - TILE_SIZE > 0 ? startx - TILE_SIZE : 0;
    step = start - SCROLL_IN;
    std::memcpy(mapOri, mapData, bytes);
    if (getBlockAtPos(startx, starty) == TILE_CHECKPOINT)
        setBlock(startx >> 4, starty >> 4, TILE_CHECKPOINT_TAKEN);
    for (int k = 0; k < SCAN_COLUMNS; k++)
        if (start + k * TILE_SIZE < mapLength * TILE_SIZE) tileScan(start + k * TILE_SIZE);
    moveForward(SCROLL_IN);
    checkpoint = 0;
    loaded = 1;
    return 0;
}

void loadLevel(const char *name) {
    int32_t size = 0;
    unsigned char *file = readLevelFile(name, &size);
    if (!file || buildLevel(file, size) != 0) {
        std::free(file);
        error(CANT_LOAD, name ? name : TEST_MAP_PATH);
    }
    std::free(file);
}

void tileScan(int x) {
    if (x < 0 || x >= mapLength * TILE_SIZE) return;
    int col = x >> 4;
    for (int r = 0; r < MAP_ROWS; r++) {
        int t = mapData[col * MAP_ROWS + r];
        for (const SpawnRule &rule : SPAWNS) {
            if (rule.code != t) continue;
            // a full monster pool loses the monster: its tile is replaced all the same
            if (rule.kind) startMonster(x, r * TILE_SIZE, rule.kind);
            setBlock(col, r, rule.after);
            break;
        }
    }
}

void scrollOnce() {
    int width = mapLength * TILE_SIZE;
    if (step + 320 < width - 1) step++;
    if (step + 336 < width) tileScan(step + 336);
}

void moveForward(int count) {
    for (int i = 0; i < count; i++) scrollOnce();
}

void setStart(int x, int y, int flag) {
    startx = x;
    starty = y;
    startf = flag;
}
