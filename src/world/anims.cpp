// Effects that run over a fixed number of frames: tiles changing step by step, push blocks
// sliding and falling, the explosion and the hero's death animations.
#include "world/anims.h"

#include <cstring>

#include "sound/sfx.h"
#include "world/tiles.h"

AnimSlot aos[MAX_ANIMS];

// Indexed by (kind - 1) * 8 + old >> 3, so ANIM_BREAK uses the first eight entries and
// ANIM_CRUMBLE the second eight. For example, kind 2 at old 17 gives entry 8 + 2 = 10, which is
// 182. At old 40 the index reaches 5, so the cell ends on 0 as the slot stops.
static const int32_t krack[16] = {200, 201, 202, 203, 0, 0, 0, 0, 180, 181, 182, 183, 0, 0, 0, 0};
// Read as old >> 1: old 0..6 covers entries 0..3, and the slot stops after old 6 draws 105.
static const int32_t trap[4] = {87, 87, 105, 105};
// Old 0..8 covers entries 0..4, and the slot stops after showing 20 at old 8.
static const int32_t shine[5] = {80, 100, 120, 20, 20};
// Read as count >> 2: the trailing 0 is reached at old 28, and that zero is what ends the slot.
static const int32_t ghost[8] = {125, 126, 62, 61, 62, 126, 125, 0};

enum {
    MOVE_STEPS = 4,          // a block moves one cell in four updates
    BREAK_LAST = 39,
    TRAP_LAST = 5,
    SHINE_LAST = 7,
    CHECKPOINT_LAST = 14,
    EXPLOSION_FRAMES = 31,
    DEATH_FRAMES = 64,
    CRUSHED_FRAMES = 32,
    SUICIDE_LOOP = 23        // the suicide repeats its frames from here on
};

// The grid is column-major with MAP_ROWS cells per column, the same layout the drawing code reads.
static int cellIndex(int col, int row) { return col * MAP_ROWS + row; }

// a push block that has just lost the cell under it, row 0 included
static int isFallingBlockStart(int col, int row) {
    return isCellInside(col, row) && mapData[cellIndex(col, row)] == TILE_PUSH;
}

// The first active slot at exactly (x, y) as stored, else the first free one; -1 if none.
// Tile kinds store columns and rows, so the comparison with pixels is deliberately literal.
static int findSlot(int x, int y, int *restarted) {
    for (int i = 0; i < MAX_ANIMS; i++)
        if (aos[i].active && aos[i].x == x && aos[i].y == y) {
            *restarted = 1;
            return i;
        }
    *restarted = 0;
    for (int i = 0; i < MAX_ANIMS; i++)
        if (!aos[i].active) return i;
    return -1;
}

int claimAnim(int x, int y, int kind) {
    int restarted;
    int i = findSlot(x, y, &restarted);
    if (i >= 0) setAnimation(&aos[i], x, y, kind);
    return i;
}

int startAnim(int x, int y, int kind) {
    int restarted;
    int i = findSlot(x, y, &restarted);
    if (i < 0) return 0;
    setAnimation(&aos[i], x, y, kind);
    return !restarted;
}

// Restarting a slot resets its count, so the effect plays again from its first frame.
void setAnimation(AnimSlot *slot, int x, int y, int kind) {
    slot->kind = kind;
    slot->count = 0;
    slot->active = 1;
    if (kind > ANIM_LAST_TILE_KIND) {
        slot->x = x;
        slot->y = y;
        return;
    }
    // Tile kinds turn pixels into cells by dropping four bits (16-pixel tiles), so x = 37 becomes
    // column 2.
    slot->x = x >> 4;
    slot->y = y >> 4;
    // A fall marks both its cells TILE_MOVING so nothing else claims them. mapOri keeps the lower
    // cell's tile so it can be drawn under the block and put back afterwards.
    if (kind != ANIM_BLOCK_FALL) return;
    int c = slot->x, r = slot->y;
    // the tile the block will pass is remembered, both cells held while it moves
    if (isCellInside(c, r + 1)) mapOri[cellIndex(c, r + 1)] = mapData[cellIndex(c, r + 1)];
    if (isCellInside(c, r)) mapData[cellIndex(c, r)] = TILE_MOVING;
    if (isCellInside(c, r + 1)) mapData[cellIndex(c, r + 1)] = TILE_MOVING;
}

static void startFall(int col, int row) {
    startAnim(col * TILE_SIZE, row * TILE_SIZE, ANIM_BLOCK_FALL);
}

// The cell a block has left gets back what lay under it.
static void restoreCell(int col, int row) {
    if (!isCellInside(col, row)) return;
    int i = cellIndex(col, row);
    // A push block recorded under the old cell would duplicate the moving block, so that cell
    // becomes empty instead.
    int t = mapOri[i] == TILE_PUSH ? TILE_EMPTY : mapOri[i];
    mapData[i] = t;
    // mapOri follows the restored tile, except while the cell is still marked as moving.
    if (t != TILE_MOVING) mapOri[i] = t;
}

static void placeBlock(int col, int row) {
    if (isCellInside(col, row)) mapData[cellIndex(col, row)] = TILE_PUSH;
}

static void deathEnd(Figure *hero) {
    if (hero->deathAnim == 0) return;
    hero->y = DEATH_END_Y;
    hero->deathAnim = 0;
}

// one count: the old count, the new one stored
static int advance(AnimSlot *a) { return a->count++; }

static void updateCrack(AnimSlot *a, Figure *) {
    int old = advance(a);
    setBlock(a->x, a->y, krack[(a->kind - 1) * 8 + (old >> 3)]);
    if (old > BREAK_LAST) a->active = 0;
}

static void updateTrap(AnimSlot *a, Figure *) {
    int old = advance(a);
    setBlock(a->x, a->y, trap[old >> 1]);
    if (old > TRAP_LAST) a->active = 0;
}

static void updateShine(AnimSlot *a, Figure *) {
    int old = advance(a);
    setBlock(a->x, a->y, shine[old >> 1]);
    if (old > SHINE_LAST) a->active = 0;
}

static void updateGate(AnimSlot *a, Figure *) {
    int old = advance(a);
    // Old 0..3 shows the closing gate and old 4 shows the tile 20 codes lower, then the slot
    // stops.
    setBlock(a->x, a->y, TILE_GATE_CLOSING - 20 * (old >> 2));
    if (old >> 2 > 0) a->active = 0;
}

static void updateCheckpoint(AnimSlot *a, Figure *) {
    int old = advance(a);
    // (old / 3) >> 1 is old / 6: old 0..5 adds 0, 6..11 adds 1, and 12..15 adds 2 before the slot
    // stops.
    setBlock(a->x, a->y, TILE_CHECKPOINT + ((old / 3) >> 1));
    if (old > CHECKPOINT_LAST) a->active = 0;
}

static void updatePickup(AnimSlot *a, Figure *) {
    setBlock(a->x, a->y, TILE_EMPTY);
    a->active = 0;
}

static void updateGhost(AnimSlot *a, Figure *) {
    int t = ghost[advance(a) >> 2];
    setBlock(a->x, a->y, t);
    if (t == 0) a->active = 0;
}

static void updateSlide(AnimSlot *a, Figure *) {
    int d = a->kind == ANIM_PUSH_RIGHT ? 1 : -1;
    int c = a->x, r = a->y, n = c + d;
    advance(a);
    // Only the first update claims the cells; the block lands in the new cell on the fourth
    // update, moving 4 pixels per update on screen.
    if (a->count == 1) {
        if (isCellInside(n, r)) {
            mapOri[cellIndex(n, r)] = mapData[cellIndex(n, r)];
            mapData[cellIndex(n, r)] = TILE_MOVING;
        }
        if (isCellInside(c, r)) mapData[cellIndex(c, r)] = TILE_MOVING;
    }
    if (a->count != MOVE_STEPS) return;
    restoreCell(c, r);
    placeBlock(n, r);
    if (!isCellInside(n, r) || r + 1 >= MAP_ROWS) {
        if (r <= MAP_ROWS - 2) startFall(n, r);
    } else if (r <= MAP_ROWS - 2 && !isSolidCode(mapData[cellIndex(n, r + 1)])) {
        startFall(n, r);
    }
    a->active = 0;
    // A push block resting on the cell just left now hangs in the air, so it starts to fall too,
    // and stacks come down one block at a time.
    if (isFallingBlockStart(c, r - 1)) startFall(c, r - 1);
}

static void updateFall(AnimSlot *a, Figure *) {
    int c = a->x, r = a->y;
    // This pre-increment makes the fourth update the one that moves the block one row down.
    if (++a->count != MOVE_STEPS) return;
    restoreCell(c, r);
    placeBlock(c, r + 1);
    // Off the grid, the block lands only when it has reached the last row.
    int lands = isCellInside(c, r + 2) ? isSolidCode(mapData[cellIndex(c, r + 2)])
                                       : r >= MAP_ROWS - 1;
    // A landing plays the crack; otherwise the fall continues as a new slot one cell lower.
    if (lands)
        playSFX(SFX_KRACK);
    else
        startFall(c, r + 1);
    a->active = 0;
    if (isFallingBlockStart(c, r - 1)) startFall(c, r - 1);
}

static void updateExplosion(AnimSlot *a, Figure *) {
    // The first update turns the mine cell into water, and the slot then runs until count passes
    // 31.
    if (advance(a) == 0) setBlock(a->x, a->y, TILE_WATER);
    if (a->count > EXPLOSION_FRAMES) a->active = 0;
}

static void updateSuicide(AnimSlot *a, Figure *hero) {
    // This slot never stops: after 64 updates it rewinds to SUICIDE_LOOP, and deathEnd acts only
    // the first time because it clears deathAnim.
    if (++a->count < DEATH_FRAMES) return;
    a->count = SUICIDE_LOOP;
    deathEnd(hero);
}

static void updateCrushed(AnimSlot *a, Figure *hero) {
    if (++a->count < CRUSHED_FRAMES) return;
    a->active = 0;
    hero->deathAnim = 0;
    hero->y = DEATH_END_Y;
}

static void updateDrowned(AnimSlot *a, Figure *hero) {
    if (++a->count < DEATH_FRAMES) return;
    a->count = 0;
    // After 64 updates the slot becomes the looping kind 20, which from then on only counts.
    a->kind = ANIM_DEATH_DROWNED2;
    deathEnd(hero);
}

static void updateDeath(AnimSlot *a, Figure *hero) {
    if (++a->count < DEATH_FRAMES) return;
    a->active = 0;
    deathEnd(hero);
}

static void updateCountOnly(AnimSlot *a, Figure *) { advance(a); }

typedef void (*AnimUpdate)(AnimSlot *, Figure *);

// by kind; kinds 0 and 3 do nothing, nor does any kind past the table
static const AnimUpdate UPDATES[] = {
    nullptr,          updateCrack,    updateCrack,     nullptr,          updateTrap,
    updateShine,      updateGate,     updateCheckpoint, updatePickup,    updateGhost,
    updateSlide,      updateSlide,    updateFall,      updateExplosion,  updateSuicide,
    updateCrushed,    updateDrowned,  updateDeath,     updateDeath,      updateDeath,
    updateCountOnly};

void updateAnimation(AnimSlot *slot, Figure *hero) {
    if (!slot->active) return;
    int kinds = static_cast<int>(sizeof UPDATES / sizeof UPDATES[0]);
    // A negative kind, a kind past the table or a kind with a null entry leaves the slot
    // untouched, count included.
    if (slot->kind < 0 || slot->kind >= kinds || !UPDATES[slot->kind]) return;
    UPDATES[slot->kind](slot, hero);
}

void updateAnims(Figure *hero) {
    for (AnimSlot &slot : aos) updateAnimation(&slot, hero);
}

// Zeroing every slot also clears active, so each slot reads as free to findSlot.
void clearAnims() { std::memset(aos, 0, sizeof aos); }
