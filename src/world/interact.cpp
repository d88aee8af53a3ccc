// The hero's touch on the level. Each rule looks at a few fixed points of his 16 x 16 box and
// answers with tile changes, animations, sounds, points or his death. The sound of an event
// with an animation plays only when the animation got a slot of its own.
#include "world/interact.h"

#include "app/messages.h"
#include "sound/sfx.h"
#include "world/anims.h"
#include "world/level.h"
#include "world/score.h"
#include "world/tiles.h"

enum {
    HINT_FRAMES = 60,
    FRUIT_ENERGY = 30,
    CENTRE = TILE_SIZE / 2,
    NO_SOUND = -1
};

// the lethal probes lie 2 pixels inside his box: top-left, top-right, bottom-right, bottom-left
static const int LETHAL_POINTS[4][2] = {{2, 2}, {13, 2}, {13, 13}, {2, 13}};

// the gate probes at half his height, left edge first
static const int GATE_POINTS[2] = {0, TILE_SIZE - 1};

// the floor probes beside the centre, when the centre stands on nothing solid
static const int FLOOR_SIDES[2] = {0, TILE_SIZE - 1};

// Starts animation kind on the tile under the point; its sound only when it got a free slot.
// Answers whether it did.
static int startWithSound(int x, int y, int kind, int sound) {
    if (!startAnim(x, y, kind)) return 0;
    if (sound != NO_SOUND) playSFX(sound);
    return 1;
}

// The open door's bottom-right cell ends the level; the closed one's shows the hint.
static void touchDoor(Figure *hero) {
    int code = getBlockAtPos(hero->x, hero->y);
    if (code == TILE_DOOR_OPEN_BR)
        hero->atExit = 1;
    else if (code == TILE_DOOR_CLOSED_BR)
        hero->hintTimer = HINT_FRAMES;
}

// The first probe on a lethal tile decides: a mine explodes and throws him out of the field,
// spikes cut him down where he stands.
static void touchLethal(Figure *hero) {
    if (hero->y == FIELD_BOTTOM) return;
    for (const auto &p : LETHAL_POINTS) {
        int px = hero->x + p[0];
        int py = hero->y + p[1];
        int code = isLeathalPos(px, py);
        if (!code) continue;
        if (code == TILE_MINE) {
            startWithSound(px, py, ANIM_EXPLOSION, SFX_KRACK);
            figureDying(hero, getText(MSG_DETONATED), 0);
        } else {
            figureDying(hero, getText(MSG_SPIKED), ANIM_DEATH_SLASH);
        }
        return;
    }
}

static void closeGate(const Figure *hero) {
    startWithSound(hero->gateX, hero->gateY, ANIM_GATE, SFX_TRDOOR);
}

// A gate lets him through once: it closes behind him as soon as he has left it, or at once
// when he steps from it onto the next gate.
static void passGate(Figure *hero) {
    int py = hero->y + CENTRE;
    for (int dx : GATE_POINTS) {
        int px = hero->x + dx;
        if (getBlockAtPos(px, py) != TILE_GATE) continue;
        int gx = alignDown(px);
        int gy = alignDown(py);
        if (hero->inGate && (gx != hero->gateX || gy != hero->gateY)) closeGate(hero);
        hero->inGate = 1;
        hero->gateX = gx;
        hero->gateY = gy;
        return;
    }
    if (!hero->inGate) return;
    closeGate(hero);
    hero->inGate = 0;
}

// Stepping on an armed hidden trap makes its spikes shoot out.
static void springTrap(const Figure *hero) {
    int px = hero->x + CENTRE;
    int py = hero->y + TILE_SIZE - 1;
    if (getBlockAtPos(px, py) == TILE_TRAP_ARMED) startWithSound(px, py, ANIM_TRAP, SFX_BOINK);
}

// The pickup animation empties the cell. Without a slot for it the cell is emptied here, so
// that a star or fruit is never eaten twice.
static void removePickup(int px, int py, int claimed) {
    if (!claimed) setBlock(px >> 4, py >> 4, TILE_EMPTY);
}

static void takeLife(Figure *, int, int, int claimed) {
    if (claimed) addLife();
}

static void takeStar(Figure *hero, int px, int py, int claimed) {
    eatStar(hero);
    removePickup(px, py, claimed);
}

static void takeFruit(Figure *, int px, int py, int claimed) {
    addScore(1);
    timeLeft = timeLeft >= energy_max - FRUIT_ENERGY ? energy_max : timeLeft + FRUIT_ENERGY;
    removePickup(px, py, claimed);
}

static void takeBonus(Figure *, int px, int py, int) {
    setBlock(px >> 4, py >> 4, TILE_BONUS_TAKEN);
    addScore(20);
}

struct Pickup {
    int code;
    int anim;   // the animation that takes it away; 0: none, the sound always plays
    int sound;
    void (*take)(Figure *hero, int px, int py, int claimed);
};

static const Pickup PICKUPS[] = {
    {TILE_EXTRA_LIFE, ANIM_PICKUP, NO_SOUND, takeLife},
    {TILE_STAR, ANIM_PICKUP, SFX_CHEW, takeStar},
    {TILE_FRUIT, ANIM_PICKUP, SFX_CHEW, takeFruit},
    {231, ANIM_PICKUP, SFX_CHEW, takeFruit},
    {232, ANIM_PICKUP, SFX_CHEW, takeFruit},
    {233, ANIM_PICKUP, SFX_CHEW, takeFruit},
    {TILE_BONUS, 0, SFX_CHEW, takeBonus},
    {TILE_GHOST_MARK, ANIM_GHOST, SFX_BOO, nullptr},
};

// Whatever lies at his centre.
static void takePickup(Figure *hero) {
    int px = hero->x + CENTRE;
    int py = hero->y + CENTRE;
    int code = getBlockAtPos(px, py);
    for (const Pickup &p : PICKUPS) {
        if (p.code != code) continue;
        int claimed = p.anim ? startAnim(px, py, p.anim) : 1;
        if (claimed && p.sound != NO_SOUND) playSFX(p.sound);
        if (p.take) p.take(hero, px, py, claimed);
        return;
    }
}

// The first checkpoint reached since the level was loaded becomes the restart position. The
// rule keeps firing until its flag animation got a slot.
static void takeCheckpoint(const Figure *hero) {
    int px = hero->x + CENTRE;
    int py = hero->y + TILE_SIZE - 2;
    if (checkpoint || getBlockAtPos(px, py) != TILE_CHECKPOINT) return;
    setStart(alignDown(px), alignDown(py), 1);
    if (startWithSound(px, py, ANIM_CHECKPOINT, SFX_KNIRK)) checkpoint = 1;
}

void touchTiles(Figure *hero) {
    touchDoor(hero);
    touchLethal(hero);
    passGate(hero);
    springTrap(hero);
    takePickup(hero);
    takeCheckpoint(hero);
}

struct Bump {
    int code;
    int anim;
    int sound;
    int points;  // paid whether or not the animation got a slot
};

static const Bump BUMPS[] = {
    {TILE_BREAKABLE, ANIM_BREAK, SFX_KRACK, 1},
    {TILE_SHINE, ANIM_SHINE, SFX_KLONK, 0},
};

void hitBlockFromBelow(Figure *hero) {
    int px = hero->x + CENTRE;
    int code = getBlockAtPos(px, hero->y);
    for (const Bump &b : BUMPS) {
        if (b.code != code) continue;
        startWithSound(px, hero->y, b.anim, b.sound);
        if (b.points) addScore(b.points);
        return;
    }
}

void crumbleFloor(Figure *hero) {
    int py = hero->y + TILE_SIZE;
    int centre = getBlockAtPos(hero->x + CENTRE, py);
    if (centre == TILE_CRUMBLE) {
        startAnim(hero->x + CENTRE, py, ANIM_CRUMBLE);
        return;
    }
    // standing on the edge of a solid tile he does not weigh on the one beside it
    if (isSolidCode(centre)) return;
    for (int dx : FLOOR_SIDES)
        if (getBlockAtPos(hero->x + dx, py) == TILE_CRUMBLE)
            startAnim(hero->x + dx, py, ANIM_CRUMBLE);
}
