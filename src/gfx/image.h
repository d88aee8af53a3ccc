#ifndef GLUMP_GFX_IMAGE_H
#define GLUMP_GFX_IMAGE_H

#include "gfx/surface.h"

Surface *loadGFX(const char *name, int keyed, int r, int g, int b);
void setColorKey(Surface *surface, int r, int g, int b);
// The magenta form used on every glyph and tile cut from a larger picture.
void setColorKeyMagenta(Surface *surface);
Surface *createImage(int w, int h, int keyed);
void freeSurface(Surface *surface);

#endif
