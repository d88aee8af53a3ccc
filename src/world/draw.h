#ifndef GLUMP_WORLD_DRAW_H
#define GLUMP_WORLD_DRAW_H

#include "gfx/surface.h"
#include "world/anims.h"
#include "world/monsters.h"
#include "world/platforms.h"
#include "world/state.h"

// frames 0..180 of a level are the start phase: the hero is hidden, the field dimmed
enum { START_PHASE_LAST = 180 };

// One whole frame, back to front, into the back buffer. A negative frame draws no texts over
// the field. present: show the frame and wait for the next slot; 0 leaves both to the caller.
// The only state it changes is the hero's hintTimer, which counts drawn frames.
void drawScreen(int frame, Figure *hero, int present);

// Fills the screen's width with copies of the image at y = 0, the first one cut offset pixels in.
void drawLoop(Surface *image, int offset);
// Every tile of one layer (0 behind the moving things, 1 in front) in the visible columns.
void drawTiles(int frame, int layer);
// Water picture phase * 2 + which at world x, screen y.
void drawWBlock(int x, int y, int phase, int which);
void drawPlatforms();
void drawPlatform(const Platform *p);
void drawMonsters();
void drawMonster(const Monster *m);
void drawAnimations();
void drawAnimation(const AnimSlot *a);
void drawFigure(const Figure *hero);

#endif
