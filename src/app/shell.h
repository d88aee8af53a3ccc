#ifndef GLUMP_APP_SHELL_H
#define GLUMP_APP_SHELL_H

#include "gfx/surface.h"

extern Surface *logo;
extern Surface *background;

// The whole program: start-up, intro screens, play, orderly exit; returns the exit status.
int runGame(int argc, char **argv);
// Releases everything in order; returns 0.
int exitGame();

#endif
