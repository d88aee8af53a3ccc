#ifndef GLUMP_GFX_FONT_H
#define GLUMP_GFX_FONT_H

#include "gfx/surface.h"

// A font is a null-terminated array of glyph surfaces; glyph n draws character n + 32.
typedef Surface **Font;

extern Font font;
extern Font fontbig;

void loadSpriteFont();
Font createFont(Surface *image, int w, int h);
void destroyFonts();

void drawTextAt(Surface *target, const char *text, int x, int y, Font f);
void drawTextNAt(Surface *target, const char *text, int n, int x, int y, Font f);
void drawTextCenterAt(Surface *target, const char *text, int y, Font f);
void drawTextRightAt(Surface *target, const char *text, int x, int y, Font f);
void drawNumberAt(Surface *target, int number, int x, int y, int width, int pad, Font f);

#endif
