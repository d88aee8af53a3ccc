#ifndef GLUMP_WORLD_ANIMS_H
#define GLUMP_WORLD_ANIMS_H

#include <cstdint>
#include "world/state.h"

// One running effect. Kinds 1..13 keep a tile column and row, kinds 14..20 world pixels.
struct AnimSlot {
    int32_t x;
    int32_t y;
    int32_t count;   // updates since the start
    int32_t kind;
    int32_t active;
};

enum {
    ANIM_BREAK = 1,          // block 40 breaking
    ANIM_CRUMBLE = 2,        // floor 22 crumbling
    ANIM_TRAP = 4,           // hidden spikes snapping up
    ANIM_SHINE = 5,          // block 20 flashing
    ANIM_GATE = 6,           // gate closing behind the hero
    ANIM_CHECKPOINT = 7,     // flag rising
    ANIM_PICKUP = 8,         // star, fruit or life taken
    ANIM_GHOST = 9,          // hidden ghost showing
    ANIM_PUSH_RIGHT = 10,
    ANIM_PUSH_LEFT = 11,
    ANIM_BLOCK_FALL = 12,
    ANIM_EXPLOSION = 13,     // the mine going off
    ANIM_DEATH_SUICIDE = 14,
    ANIM_DEATH_CRUSHED = 15,
    ANIM_DEATH_DROWNED = 16,
    ANIM_DEATH_EXPLODE = 17,
    ANIM_DEATH_DEAD = 18,
    ANIM_DEATH_SLASH = 19,
    ANIM_DEATH_DROWNED2 = 20,
    ANIM_LAST_TILE_KIND = 13 // kinds up to here keep tile coordinates
};

// y the death animations put the hero at, far below the field, to end the life
enum { DEATH_END_Y = 1250 };

extern AnimSlot aos[MAX_ANIMS];

// 1 when a free slot was started, 0 when a slot at the same x, y was restarted or none was free.
int startAnim(int x, int y, int kind);
// As startAnim, but answers the slot index used, -1 when none was free.
int claimAnim(int x, int y, int kind);
void setAnimation(AnimSlot *slot, int x, int y, int kind);
void updateAnimation(AnimSlot *slot, Figure *hero);
void updateAnims(Figure *hero);
void clearAnims();

#endif
