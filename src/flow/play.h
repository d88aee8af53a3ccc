#ifndef GLUMP_FLOW_PLAY_H
#define GLUMP_FLOW_PLAY_H

#include "world/state.h"

// a level to start a new game at directly, skipping the title (0: the title as usual)
extern int directLevel;
// 1 once the level last started was completed at its door (or skipped); the title that
// follows the last level keeps it
extern int levelCompleted;

// The title and play loop over levels; returns when the player quits.
void run(int testMode);
// The hero of the running game, for checks and summaries.
const Figure *currentHero();

#endif
