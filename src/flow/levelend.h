#ifndef GLUMP_FLOW_LEVELEND_H
#define GLUMP_FLOW_LEVELEND_H

#include "world/state.h"

// The bonus screen after a finished level: 360 frames that no key shortens, the energy and life
// bonuses and at most one extra life. Leaves the hero out of play; the caller moves on.
void showBonusScreen(Figure *hero);
// Game over over the still-moving field, the hiscore entry, then "CONTINUE?". Answers 1 when the
// player continues (left, or a click on the left half), 0 for the title. Sets hsRank.
int gameOver(Figure *hero, int *frame);

#endif
