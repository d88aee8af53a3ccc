// Moving platforms: lifts that reverse at the top of the field, at row 11 and in front of any
// filled cell, carry the hero and squeeze him against the ground.
#include "world/platforms.h"

#include "app/messages.h"
#include "world/anims.h"
#include "world/score.h"
#include "world/tiles.h"

Platform platforms[PLATFORM_SLOTS];

enum {
    LOWEST_TURN = 176,  // row 11: a lift turns here, and once below it nothing turns it again
    CARRY_LEFT = 11,    // the hero rides from 11 pixels left of the lift ...
    CARRY_RIGHT = 12    // ... to 12 pixels right of it
};

// Anything but a passable tile (solid, lethal, push block, a block in motion) is in the way;
// outside the grid nothing is.
static int isFilledAt(int x, int y)
{
    int code = getBlockAtPos(x, y);
    return code < 0 || code >= TILE_CODES || block_type[code] != BLOCK_PASSABLE;
}

static void movePlatform(Platform *p)
{
    p->y += p->dy;
    if (!isAligned(p->y))
        return;
    if (p->y == LOWEST_TURN || p->y == 0 || isFilledAt(p->x, p->y + TILE_SIZE * p->dy))
        p->dy = -p->dy;
}

// A lift coming down onto a row whose next cell is filled squeezes a hero in the cell between.
// Only a hero in that cell: one further down (under the filled cell) is out of its reach.
static int isSqueezing(const Platform *p, const Figure *hero)
{
    return hero->y > p->y && hero->y < p->y + 2 * TILE_SIZE && p->dy > 0
        && isAligned(p->y) && isFilledAt(p->x, p->y + 2 * TILE_SIZE);
}

int updatePlatform(Platform *p, Figure *hero)
{
    movePlatform(p);
    if (!isActive(hero) || hero->x > p->x + CARRY_RIGHT)
        return 0;
    if (hero->x >= p->x - CARRY_LEFT && hero->vy > 0) {
        // the hero's fall this frame may take him past the lift's top by up to s pixels
        int s = hero->vy >> 2;
        int top = p->y - TILE_SIZE;
        if (hero->y >= top - s && hero->y <= top + s)
            return 1;
    } else if (hero->x < p->x - CARRY_LEFT) {
        return 0;
    }
    if (isSqueezing(p, hero))
        figureDying(hero, getText(MSG_SQUEEZED), ANIM_DEATH_CRUSHED);
    return 0;
}

void updatePlatforms(Figure *hero)
{
    hero->platform = -1;
    for (int i = 0; i < pcount; i++) {
        if (updatePlatform(&platforms[i], hero))
            hero->platform = i;
    }
}
