#ifndef GLUMP_FLOW_TITLE_H
#define GLUMP_FLOW_TITLE_H

#include "world/state.h"

enum { TITLE_STAY = 0, TITLE_START_GAME = 1 };

// One title frame after the world update: the slow scroll, the attract mode, the drawing and
// the text scroller. Answers what the player chose.
int titleFrame(int frame, Figure *hero);

#endif
