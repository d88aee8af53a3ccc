#ifndef GLUMP_GFX_IMAGE_H
#define GLUMP_GFX_IMAGE_H

#include <cstdint>

#include "gfx/surface.h"

// A BMP image in memory converted to the screen's format (keyed on r, g, b when keyed), or null
// when it does not decode or is not a picture the game can draw (8, 16, 24 or 32 bits, 1..4096
// pixels each way); imageError tells why.
Surface *decodeImage(const unsigned char *data, int32_t size, int keyed, int r, int g, int b);
const char *imageError();
// The picture name.bmp of the gfx archive; a missing or undecodable one is fatal.
Surface *loadGFX(const char *name, int keyed, int r, int g, int b);
void setColorKey(Surface *surface, int r, int g, int b);
// The magenta form used on every glyph and tile cut from a larger picture.
void setColorKeyMagenta(Surface *surface);
// A black w x h surface in the screen's format, keyed on magenta when keyed.
Surface *createImage(int w, int h, int keyed);

#endif
