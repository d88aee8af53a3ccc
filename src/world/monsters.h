#ifndef GLUMP_WORLD_MONSTERS_H
#define GLUMP_WORLD_MONSTERS_H

#include <cstdint>
#include "world/state.h"

// One enemy. A slot is free while active is 0.
struct Monster {
    int32_t x;          // world x of the left edge (16 x 16 box)
    int32_t y;          // y of the top edge
    int32_t dx;         // step per frame; 0 = flattened, breaking up or stunned
    int32_t resumeDx;   // YETI: the step it had when last stunned
    int32_t fall;       // while unsupported y grows by fall / 3 and fall by 1; 3 once landed
    int32_t count;      // frames since creation or the last stomp
    int32_t kind;
    int32_t active;
    int32_t stompable;  // landing on it defeats or stuns it
    int32_t hits;       // YETI: times stomped
};

enum {
    MONSTER_DAVAV = 1,      // patrols its floor, turns at ledges
    MONSTER_VADOVU = 2,     // walks off ledges, cannot be stomped
    MONSTER_DEDEZEVU = 3,   // flies at its height
    MONSTER_DEDEZEVU_HIT = 4, // a stomped DEDEZEVU breaking up
    MONSTER_VARERAR = 5,    // swims at its height, cannot be stomped
    MONSTER_YETI = 6,       // fast, strides over one-tile gaps, stunned by a stomp
    MONSTER_LAST_KIND = 6
};

extern Monster monst[MONSTER_SLOTS];

// Takes the first free slot: 1 when a monster of kind 1..6 was created, 0 when all slots are busy.
int startMonster(int x, int y, int kind);
void setMonster(Monster *m, int x, int y, int kind);
// One frame of one monster; scroll is the scroll position it is judged against.
void updateMonster(Monster *m, Figure *hero, int scroll);
// One frame of every slot in index order.
void updateMonsters(Figure *hero);
void killMonster(Monster *m);
void killMonsters();

#endif
