// The hero's frame: walking in whole 8-pixel steps, pushing blocks, jumping and falling on
// quarter-pixel speeds with every landing snapped onto the tile grid, riding lifts, bumping
// into ceilings, the scroll window that follows him, and the fall of a dying hero.
#include "world/hero.h"

#include "app/messages.h"
#include "sound/sfx.h"
#include "world/anims.h"
#include "world/interact.h"
#include "world/level.h"
#include "world/platforms.h"
#include "world/score.h"
#include "world/tiles.h"

enum {
    TAKE_OFF_VY = -21,      // a jump from the ground rises 50 pixels
    BOUNCE_VY = -7,         // a stomp lifts him 4 pixels
    STAND_VY = 7,           // standing, he sinks a pixel a frame and is snapped back
    IDLE_FRAMES = 500,      // then he shows the idle picture
    OUT_OF_FIELD_Y = 250,
    DEATH_FALL_END_Y = 2500,
    PUSH_FRAMES = 4,        // a block moves on the fourth frame of pushing
    STEP_GRID = 8,          // a walk always ends on a multiple of this
    WALK_RIGHT_PICTURE = 1, // 1..4
    WALK_LEFT_PICTURE = 5   // 5..8
};

// what one sideways step did
enum { STEP_IDLE, STEP_MOVED, STEP_BLOCKED };

// the standing picture for each walking picture 0..8 (0: none, keep the picture)
static const int STANDING_PICTURE[9] = {0, 65, 65, 65, 65, 68, 68, 68, 68};

// Ground under either bottom corner. The level's ends count as ground, a solid top row reaches
// upwards without end, and below the field nothing holds him.
static int isOnGround(const Figure *hero) {
    return isSolidPos(hero->x, hero->y + TILE_SIZE) ||
           isSolidPos(hero->x + TILE_SIZE - 1, hero->y + TILE_SIZE);
}

// The column px, which he is about to step into, is solid at his feet or at his knees.
static int isBlockedAt(int px, int y, int speed) {
    return isSolidPos(px, y + 1) || isSolidPos(px, y + TILE_SIZE - speed);
}

// One frame of pushing against a push block in direction d. Only a hero standing aligned on
// the ground pushes, and only a block with room beyond it; anything else restarts the count.
static void pushBlock(const Figure *hero, int d) {
    int ahead = hero->x + TILE_SIZE * d;
    int beyond = hero->x + 2 * TILE_SIZE * d;
    if (!isAligned(hero->x) || !isAligned(hero->y) ||
        !isSolidPos(hero->x, hero->y + TILE_SIZE) || !isPushPos(ahead, hero->y) ||
        isSolidPos(beyond, hero->y)) {
        pushForce = 0;
        return;
    }
    if (++pushForce < PUSH_FRAMES) return;
    pushForce = 0;
    if (startAnim(ahead, hero->y, d > 0 ? ANIM_PUSH_RIGHT : ANIM_PUSH_LEFT)) playSFX(SFX_KLACK);
}

// One frame of a step motion in direction d (+1 right, -1 left). The key starts or continues
// it; released, the motion goes on until x is a multiple of 8, so every walk covers whole
// steps. motion is last_right or last_left.
static int stepSideways(Figure *hero, int d, int keyed, int speed, int scroll, int32_t *motion) {
    if (!keyed && !(*motion && hero->x % STEP_GRID != 0)) {
        *motion = 0;
        return STEP_IDLE;
    }
    *motion = 1;
    // the screen never scrolls back: at its left edge he walks in place
    if (d < 0 && scroll >= hero->x) return STEP_MOVED;
    if (isBlockedAt(d > 0 ? hero->x + TILE_SIZE : hero->x - 1, hero->y, speed)) {
        *motion = 0;
        pushBlock(hero, d);
        return STEP_BLOCKED;
    }
    hero->x += d * speed;
    pushForce = 0;
    return STEP_MOVED;
}

// Walking pictures while he moves, the standing picture when he does not (also against a
// wall), the idle picture after a long wait.
static void choosePicture(Figure *hero, int leftStep) {
    if (leftStep == STEP_MOVED) {
        if (!last_right) hero->walkCount--;
        hero->sprite = WALK_LEFT_PICTURE + ((hero->walkCount / 3) & 3);
        hero->timer = 0;
    } else if (last_right) {
        hero->walkCount++;
        hero->sprite = WALK_RIGHT_PICTURE + ((hero->walkCount / 3) & 3);
        hero->timer = 0;
    } else if (++hero->timer > IDLE_FRAMES) {
        hero->sprite = TILE_HERO_IDLE;
        hero->walkCount = 0;
    } else if (hero->sprite >= 1 && hero->sprite <= 8) {
        hero->sprite = STANDING_PICTURE[hero->sprite];
    }
}

// Gravity on the quarter-pixel speed; any ground under him snaps him onto the tile.
static void fall(Figure *hero) {
    hero->y += hero->vy / 4;
    hero->vy++;
    if (!isOnGround(hero)) return;
    hero->y = alignDown(hero->y);
    hero->vy = STAND_VY;
}

// Solid or lethal in the cell above his head, or the level's ends.
static int isHeadBlocked(const Figure *hero) {
    int py = hero->y - TILE_SIZE;
    int right = hero->x + TILE_SIZE - 1;
    return isSolidPos(hero->x, py) || isSolidPos(right, py) || isLeathalPos(hero->x, py) ||
           isLeathalPos(right, py);
}

// He stands on the lift's top. Whenever he is on a row boundary, a rising lift squeezes him
// into what is above his head, and a sinking one sets him down on ground under his feet.
// 0 when he was squeezed: nothing else happens to him this frame.
static int ridePlatform(Figure *hero) {
    const Platform *p = &platforms[hero->platform];
    hero->y = p->y - TILE_SIZE;
    if (isAligned(hero->y)) {
        if (p->dy < 0 && isHeadBlocked(hero)) {
            figureDying(hero, getText(MSG_SQUEEZED), ANIM_DEATH_CRUSHED);
            return 0;
        }
        if (p->dy > 0 && isOnGround(hero)) hero->platform = -1;
    }
    hero->vy = STAND_VY;
    return 1;
}

// Take-off, a stomp's bounce, the lift or gravity. 0 when the lift squeezed him.
static int moveVertically(Figure *hero, int jumpHeld) {
    int supported = isOnGround(hero) || hero->bounce || hero->platform >= 0;
    if (jumpHeld && !hero->jumpLatch && supported) {
        hero->vy = TAKE_OFF_VY;
        hero->jumpLatch = 1;
        hero->bounce = 0;
        hero->platform = -1;
        fall(hero);
        return 1;
    }
    if (hero->bounce) {
        hero->vy = BOUNCE_VY;
        hero->bounce = 0;
    }
    if (hero->platform >= 0) return ridePlatform(hero);
    fall(hero);
    return 1;
}

// His head in a solid tile: a block there is hit from below and he is pushed down out of the
// tile, falling at once.
static void hitCeiling(Figure *hero) {
    if (!isSolidPos(hero->x, hero->y) && !isSolidPos(hero->x + TILE_SIZE - 1, hero->y)) return;
    if (isXInside(hero->x + TILE_SIZE / 2)) hitBlockFromBelow(hero);
    hero->y = alignDown(hero->y + TILE_SIZE - 1);
    hero->vy = STAND_VY;
}

// The screen follows a hero far into it, one pixel a frame beyond 200 pixels from its left
// edge, two beyond 230; scroll is the position at the start of the frame.
static void followHero(int scroll, int x) {
    if (x > scroll + scrollTwo)
        moveForward(2);
    else if (x > scroll + scrollOne)
        moveForward(1);
}

// A dying hero drifts left. Without a death animation he jumps up and falls out of the field;
// with one he hangs until its end moves him far below.
static void moveDying(Figure *hero) {
    hero->x--;
    hero->y += hero->vy / 4;
    if (hero->deathAnim) return;
    hero->vy++;
    if (hero->y > DEATH_FALL_END_Y) hero->alive = 0;
}

void walk(Figure *hero, int moveLeft, int moveRight, int jumpHeld, int crawlHeld, int scroll) {
    if (hero->dying) {
        moveDying(hero);
        return;
    }
    if (!hero->alive) return;

    int speed = (hero->x & 1) || crawlHeld ? 1 : 2;
    if (moveLeft || moveRight) last_left = last_right = 0;
    int rightStep = stepSideways(hero, 1, moveRight, speed, scroll, &last_right);
    int leftStep = stepSideways(hero, -1, moveLeft, speed, scroll, &last_left);
    // a frame without pushing restarts the count
    if (rightStep == STEP_IDLE && leftStep == STEP_IDLE) pushForce = 0;
    choosePicture(hero, leftStep);

    if (!moveVertically(hero, jumpHeld)) return;

    // outside the field he touches nothing
    if (hero->y >= 0 && hero->y <= FIELD_BOTTOM) {
        touchTiles(hero);
        hitCeiling(hero);
        crumbleFloor(hero);
    }

    // a new jump needs the action released and pressed again
    if (!jumpHeld) hero->jumpLatch = 0;
    followHero(scroll, hero->x);
    if (hero->dying) {
        moveDying(hero);
        return;
    }
    if (hero->alive && hero->y > OUT_OF_FIELD_Y) killFigure(hero, getText(MSG_GONE), 0);
}
