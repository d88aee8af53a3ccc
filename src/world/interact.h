#ifndef GLUMP_WORLD_INTERACT_H
#define GLUMP_WORLD_INTERACT_H

#include "world/state.h"

// What the hero does to the level by touching it, in the order the hero's frame runs it.
// All of it only while his y lies within the field.

// The door, spikes and mines, closing gates, hidden traps, what lies at his centre and the
// checkpoint under his feet.
void touchTiles(Figure *hero);
// His head bumped into a ceiling: a breakable block cracks, a shining block flashes.
void hitBlockFromBelow(Figure *hero);
// Crumbling floor under his feet starts to give way.
void crumbleFloor(Figure *hero);

#endif
