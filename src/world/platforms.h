#ifndef GLUMP_WORLD_PLATFORMS_H
#define GLUMP_WORLD_PLATFORMS_H

#include <cstdint>
#include "world/state.h"

// A one-tile lift travelling up and down its column. Records 0 .. pcount - 1 are in use.
struct Platform {
    int32_t x;   // world x of the left edge, a multiple of 16; never changes
    int32_t y;   // y of the top edge
    int32_t dy;  // +1 down, -1 up
};

extern Platform platforms[PLATFORM_SLOTS];

// Moves the lift one frame and squeezes a hero caught under it.
// 1 when the hero stands on (or is landing on) it this frame.
int updatePlatform(Platform *p, Figure *hero);
// Moves every lift and tells the hero which one carries him (hero->platform, -1 for none).
void updatePlatforms(Figure *hero);

#endif
