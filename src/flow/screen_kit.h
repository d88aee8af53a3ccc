#ifndef GLUMP_FLOW_SCREEN_KIT_H
#define GLUMP_FLOW_SCREEN_KIT_H

// What the play loop and every screen between levels share: reading the controls as action
// flags and the one tune that runs. Knows no screen, so each screen and the play loop can use
// it without reaching into one another.

extern int curMusic;  // the tune of the current level or screen

// Polls input once and derives the action flags; start or pause may open the pause menu.
void checkKey(int lvl, int allowPause);
// The key that ended one screen cannot act in the next: waits while start, pause or jump
// keeps arriving as released.
void releaseWait();
// Stops the running tune; playTune then starts tune `index` with the given loops (-1: for ever).
void stopTune();
void playTune(int index, int loops);
// Fades tune curMusic in, for ever, as a level or the title starts; the tune before it has
// been stopped.
void startTune();

#endif
