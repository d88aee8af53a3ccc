#ifndef GLUMP_APP_SCREENS_H
#define GLUMP_APP_SCREENS_H

#include "gfx/surface.h"

// One screen of the start-up sequence: set-up, tear-down, a frame's update (non-zero: leave)
// and its drawing into the back buffer.
struct ScreenDef {
    const char *name;
    int (*init)();
    int (*shutdown)();
    int (*update)();
    int (*render)(Surface *target);
};

enum { GAME_SCREEN = 2 };

// Runs the screens from row first until the end row.
void runScreens(int first);

#endif
