#ifndef GLUMP_WORLD_HERO_H
#define GLUMP_WORLD_HERO_H

#include "world/state.h"

// The hero's whole frame: walking in 8-pixel steps, pushing, jumping, falling and landing,
// riding a lift, the tiles he touches, the ceiling, the scroll window, falling out of the
// field and the motion of a dying hero. The flags are the play loop's action flags (0 or 1);
// scroll is the scroll position at the start of the frame.
void walk(Figure *hero, int moveLeft, int moveRight, int jumpHeld, int crawlHeld, int scroll);

#endif
