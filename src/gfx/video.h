#ifndef GLUMP_GFX_VIDEO_H
#define GLUMP_GFX_VIDEO_H

#include <cstdint>
#include "gfx/surface.h"

struct Picture;

extern Surface *screen;
extern Surface *fscreen;
extern int fs;
extern int ScalingMethod;
// --fill: a scaling backend fills the screen keeping the picture's shape, not whole multiples
extern int fillScreen;
extern int bpp;

// the named colours, mapped for the screen's format
extern uint32_t BLACK, GREY, LGREY, DGREY, RED, DRED, GREEN, DGREEN, BLUE, DBLUE, YELLOW, DYELLOW,
    PURPLE;

int gfxSetup();
Surface *gfxSetVideoMode();
// Switches between window and full screen (doubled output, the chosen scaler or plain doubling)
// and shows the picture again; a window gets back the size it had. -1, with nothing changed,
// when the other mode is not available.
int toggleFullScreen();
void gfxInitColors();
void gfxPrepareBlackScreen();
void flipScreen();
void gfxShutdown();
const char *gfxGetError();

void blitImage(Surface *image, int x, int y, Surface *target);
void blitImageZ(Surface *image, int x, int y, int z, Surface *target);
// Copies the w x h rectangle at (sx, sy) of src to (dx, dy) of dst, clipped.
void blitPart(Surface *src, int sx, int sy, int w, int h, Surface *dst, int dx, int dy);
void fillRect(Surface *target, int x, int y, int w, int h, uint32_t colour);
void darken();
// Tile image index of the tile sheet at world x (scrolled by step) and screen row y.
void drawSprite(int x, int y, int index);
int drawInit(int value);
int drawEnd(int value);

int surfaceWidth(const Surface *s);
int surfaceHeight(const Surface *s);
// The pixel at (x, y) as red, green and blue (for tests and screenshots).
void readPixel(Surface *s, int x, int y, int *r, int *g, int *b);
// Writes the back buffer as a BMP file; 0 on success.
int saveScreenshot(const char *path);
// What the player sees: the output surface as last presented, 320 x 240 or 640 x 480.
void grabOutput(Picture *picture);
// 2 when the player sees the picture doubled, by the game or by the backend, else 1
int outputZoom();

#endif
