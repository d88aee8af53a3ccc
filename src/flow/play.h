#ifndef GLUMP_FLOW_PLAY_H
#define GLUMP_FLOW_PLAY_H

#include "world/state.h"

extern int curMusic;  // the tune of the current level or screen
// a level to start a new game at directly, skipping the title (0: the title as usual)
extern int directLevel;
// 1 once the level last started was completed at its door (or skipped); the title that
// follows the last level keeps it
extern int levelCompleted;

// The title and play loop over levels; returns when the player quits.
void run(int testMode);
// Polls input once and derives the action flags; start or pause may open the pause menu.
void checkKey(int lvl, int allowPause);
// The key that ended one screen cannot act in the next: waits while start, pause or jump
// keeps arriving as released.
void releaseWait();
// Stops the running tune; playTune then starts tune `index` with the given loops (-1: for ever).
void stopTune();
void playTune(int index, int loops);
// The hero of the running game, for checks and summaries.
const Figure *currentHero();

#endif
