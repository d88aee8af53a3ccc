#ifndef GLUMP_WORLD_TILES_H
#define GLUMP_WORLD_TILES_H

#include <cstdint>
#include "gfx/tileset.h"
#include "world/state.h"

enum {
    TILE_CODES = 242,   // codes 0..241 have a collision type
    BLOCK_PASSABLE = 0,
    BLOCK_SOLID = 1,
    BLOCK_LETHAL = 2,
    BLOCK_PUSH = 3
};

// tile codes with a rule of their own
enum {
    TILE_EMPTY = 0,
    TILE_HERO_IDLE = 24,
    TILE_CHECKPOINT = 17,
    TILE_CHECKPOINT_RAISING = 18,
    TILE_CHECKPOINT_TAKEN = 19,
    TILE_SHINE = 20,
    TILE_CRUMBLE = 22,
    TILE_PUSH = 25,
    TILE_EXTRA_LIFE = 26,
    TILE_DOOR_OPEN_TL = 27,
    TILE_DOOR_OPEN_TR = 28,
    TILE_DOOR_OPEN_BL = 47,
    TILE_DOOR_OPEN_BR = 48,
    TILE_DOOR_CLOSED_TL = 38,
    TILE_DOOR_CLOSED_TR = 39,
    TILE_DOOR_CLOSED_BL = 58,
    TILE_DOOR_CLOSED_BR = 59,
    TILE_BREAKABLE = 40,
    TILE_STAR = 41,
    TILE_FRUIT = 42,
    TILE_GHOST_A = 61,
    TILE_GHOST_B = 62,
    TILE_PLATFORM = 66,
    TILE_GATE_CLOSED = 69,
    TILE_WATER = 85,
    TILE_TRAP_ARMED = 86,
    TILE_SPIKES = 87,
    TILE_GATE = 88,
    TILE_GATE_CLOSING = 89,
    TILE_SPIKES_UP = 105,
    TILE_BONUS = 137,
    TILE_BONUS_TAKEN = 138,
    TILE_MINE = 140,
    TILE_WATER_TOP_A = 160,
    TILE_WATER_TOP_B = 161,
    TILE_MOVING = 240,      // invisible solid cell held by a moving block
    TILE_GHOST_MARK = 241   // invisible passable ghost marker
};

extern const int32_t block_type[TILE_CODES];
extern const int32_t block_plan[TILE_IMAGES];

// the lowest pixel row of the play field
enum { FIELD_BOTTOM = MAP_ROWS * TILE_SIZE - 1 };

inline int alignDown(int v) { return v & -TILE_SIZE; }
inline int isAligned(int v) { return (v & (TILE_SIZE - 1)) == 0; }

// True when column c, row r lies in the grid.
int isCellInside(int col, int row);
// True when world x lies in the grid's columns.
int isXInside(int x);
// The rule every "is this cell solid" test uses: negative codes, solid and push blocks.
int isSolidCode(int code);

int getBlock(int col, int row);
int getBlockAtPos(int x, int y);
// Sets mapData, and mapOri too unless the code is 240 or 25.
void setBlock(int col, int row, int code);
int isSolidBlock(int code);
int isSolidPos(int x, int y);
// The lethal tile code under the pixel, 0 when none.
int isLeathalPos(int x, int y);
int isPushBlock(int code);
int isPushPos(int x, int y);
int isWet(const Figure *hero);
// Draws the exit door at door in mapData (open or closed); nothing when it would leave the grid.
void setDoor(int open);
// True when a 2 x 2 door with its top-left tile at index d lies wholly inside the grid.
int isDoorInside(int d);
// True when start, pause or jump was just released.
int isSpace();

#endif
