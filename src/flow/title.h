#ifndef GLUMP_FLOW_TITLE_H
#define GLUMP_FLOW_TITLE_H

#include "world/state.h"

enum { TITLE_STAY = 0, TITLE_NEW_GAME = 1, TITLE_CONTINUE = 2 };

// One title frame after the world update: the slow scroll, attract mode, the menu, the hiscore
// view or the options screen, and the drawing. Answers whether a game is to start. EXIT sets
// escape, which the play loop takes as the end of the program.
int titleFrame(int frame, Figure *hero);

#endif
