#ifndef GLUMP_PLATFORM_SDL2_BACKEND_H
#define GLUMP_PLATFORM_SDL2_BACKEND_H

// What the SDL2 backend's files share with each other and with its own tests; the game sees
// platform.h only.
#include <SDL.h>

#include "platform/platform.h"

// Where a frame lands in the window: scaled, centred; the rest is black.
struct Letterbox {
    int scale;  // the whole multiple, or the whole part of a filling scale
    int x, y, w, h;
    int frameW, frameH;
};

// The largest whole multiple of the frame that fits into an output of outW x outH pixels (at
// least 1, centred even when it overhangs).
Letterbox fitFrame(int outW, int outH, int frameW, int frameH);
// The largest picture of the frame's shape that fits, at any scale, centred.
Letterbox fillFrame(int outW, int outH, int frameW, int frameH);
// The screen's size a launcher gives in DISPLAY_WIDTH and DISPLAY_HEIGHT: both whole numbers
// from 1 to 16384, else 0 (and the desktop's own size holds).
int readDisplaySize(const char *width, const char *height, int *w, int *h);
// A point of the output in frame pixels, held inside the frame (a click on a bar lands on the
// picture's nearest edge, as a window of the frame's own size would report it).
void outputToFrame(const Letterbox *box, int x, int y, int *fx, int *fy);

// The window's point (window coordinates, which differ from output pixels on high-density
// screens) in frame pixels, times the window zoom the game asked for.
void windowToFrame(int x, int y, int *fx, int *fy);
// The game's window, null before the output is opened (tests read its pixels back).
SDL_Window *outputWindow();
// Shows the last frame again (after the window was resized or uncovered).
void redrawOutput();

// The game's key number and modifier bits for SDL2's.
int gameKeyOf(SDL_Keycode key);
int gameModsOf(int mods);

// The game's record of a controller, joystick or device event of the pad; 0 when the game
// does not hear it.
int translatePadEvent(const SDL_Event *event, InputEvent *out);

#endif
