// Tile collision types and drawing layers, and the queries every movement rule asks.
#include "world/tiles.h"

#include "input/input.h"

// collision type per tile code: 0 passable, 1 solid, 2 lethal, 3 push block
const int32_t block_type[TILE_CODES] = {
    // 0..19
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 20..39
    1, 1, 1, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 40..59
    1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 60..79
    0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1,
    // 80..99
    1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 100..119
    1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 120..139
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,
    // 140..159
    2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,
    // 160..179
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,
    // 180..199
    1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 200..219
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 220..239
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1,
    // 240, 241
    1, 0};

// drawing layer per picture: 1 = in front of everything that moves
const int32_t block_plan[TILE_IMAGES] = {
    // 0..79
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 80..99
    0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1,
    // 100..119
    0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1,
    // 120..139
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 140..159
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0,
    // 160..179
    0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0,
    // 180..239
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

int isCellInside(int col, int row) {
    return col >= 0 && col < mapLength && row >= 0 && row < MAP_ROWS;
}

// Pixels 0 .. mapLength * 16 - 1, e.g. 0 .. 319 for 20 columns; with mapLength 0 no x is inside.
int isXInside(int x) { return x >= 0 && x < mapLength * TILE_SIZE; }

// The bottom bound is FIELD_BOTTOM, pixel row 191, the last row of tile row 11.
static int isPosInside(int x, int y) { return isXInside(x) && y >= 0 && y <= FIELD_BOTTOM; }

// callers have range-checked the pixel
static int tileAt(int x, int y) { return mapData[(x >> 4) * MAP_ROWS + (y >> 4)]; }

// Codes outside 0..241 count as passable here; isSolidCode and isSolidBlock check code < 0 first,
// so negative codes are still solid there.
static int typeOf(int code) {
    return code >= 0 && code < TILE_CODES ? block_type[code] : BLOCK_PASSABLE;
}

// Push blocks count as solid for movement; isSolidBlock below leaves them out.
int isSolidCode(int code) {
    return code < 0 || typeOf(code) == BLOCK_SOLID || typeOf(code) == BLOCK_PUSH;
}

// Cells outside the grid read as TILE_EMPTY (0), which is passable.
int getBlock(int col, int row) {
    return isCellInside(col, row) ? mapData[col * MAP_ROWS + row] : TILE_EMPTY;
}

int getBlockAtPos(int x, int y) { return isPosInside(x, y) ? tileAt(x, y) : TILE_EMPTY; }

// Column-major index, e.g. column 3, row 5 gives 3 * 12 + 5 = 41.
void setBlock(int col, int row, int code) {
    if (!isCellInside(col, row)) return;
    int i = col * MAP_ROWS + row;
    mapData[i] = code;
    // a moving block's cells keep the tile it passes over remembered in mapOri
    if (code != TILE_MOVING && code != TILE_PUSH) mapOri[i] = code;
}

int isSolidBlock(int code) { return code < 0 || typeOf(code) == BLOCK_SOLID; }

// The two level ends are walls and everything below the field is open, so a figure can fall out of
// the bottom.
int isSolidPos(int x, int y) {
    if (!isXInside(x)) return 1;  // the level ends are walls
    if (y > FIELD_BOTTOM) return 0;
    // y above the field is clamped to 0, so a solid tile in row 0 also blocks everything above it,
    // e.g. y = -20 reads row 0.
    return isSolidCode(tileAt(x, y < 0 ? 0 : y));  // a solid top row reaches up without end
}

// Returns the code itself so the caller can tell spikes (87) from raised spikes (105) or a mine
// (140); 0 is passable, so it never clashes with a real hit.
int isLeathalPos(int x, int y) {
    if (!isPosInside(x, y)) return 0;
    int code = tileAt(x, y);
    return code < TILE_IMAGES && typeOf(code) == BLOCK_LETHAL ? code : 0;
}

int isPushBlock(int code) { return typeOf(code) == BLOCK_PUSH; }

int isPushPos(int x, int y) { return isPosInside(x, y) && isPushBlock(tileAt(x, y)); }

// Only the centre pixel (x + 8, y + 8) is tested, so the hero is wet once half of him is in water
// codes 85, 145, 146 or 160..166.
int isWet(const Figure *hero) {
    int x = hero->x + 8;
    int y = hero->y + 8;
    if (!isPosInside(x, y)) return 0;
    int code = tileAt(x, y);
    return code == TILE_WATER || code == 145 || code == 146 ||
           (code >= TILE_WATER_TOP_A && code <= 166);
}

// Compares only the last key typed, so the three keys act alike.
int isSpace() {
    return lastKeyTyped == INPUT_START || lastKeyTyped == INPUT_PAUSE || lastKeyTyped == INPUT_JUMP;
}

// d % 12 < 11 leaves room for the bottom row and d / 12 < mapLength - 1 for the right column, e.g.
// d = 10 passes but d = 11 (row 11) fails.
int isDoorInside(int d) {
    return d >= 0 && d % MAP_ROWS < MAP_ROWS - 1 && d / MAP_ROWS < mapLength - 1;
}

// door tiles in the order top-left, bottom-left, top-right, bottom-right
static const int DOOR_TILES[2][4] = {
    {TILE_DOOR_CLOSED_TL, TILE_DOOR_CLOSED_BL, TILE_DOOR_CLOSED_TR, TILE_DOOR_CLOSED_BR},
    {TILE_DOOR_OPEN_TL, TILE_DOOR_OPEN_BL, TILE_DOOR_OPEN_TR, TILE_DOOR_OPEN_BR}};
// +1 is the cell below, +12 the next column and +13 the cell diagonally below right, matching the
// tile order in DOOR_TILES.
static const int DOOR_OFFSETS[4] = {0, 1, MAP_ROWS, MAP_ROWS + 1};

// Writes mapData directly and not mapOri, so the door tiles bypass setBlock and its restore copy.
void setDoor(int open) {
    if (!isDoorInside(door)) return;
    for (int i = 0; i < 4; i++) mapData[door + DOOR_OFFSETS[i]] = DOOR_TILES[open ? 1 : 0][i];
}
