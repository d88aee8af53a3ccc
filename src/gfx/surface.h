#ifndef GLUMP_GFX_SURFACE_H
#define GLUMP_GFX_SURFACE_H

// The game's pictures: plain pixel records drawn by the game's own blitter, the same on every
// platform. 16-bit pixels are RGB 565 words; 24-bit pixels are three bytes, blue, green, red.
#include <cstdint>

struct PixelFormat {
    int bitsPerPixel, bytesPerPixel;
    uint32_t rmask, gmask, bmask;
    int rshift, gshift, bshift;
    int rloss, gloss, bloss;  // bits dropped from an 8-bit channel
};

extern const PixelFormat FORMAT_RGB565;
extern const PixelFormat FORMAT_RGB888;

struct Surface {
    int w, h, pitch;
    uint8_t *pixels;
    const PixelFormat *format;
    int keyed;          // pixels equal to colorkey are not drawn
    uint32_t colorkey;
    int alpha;          // 255 draws as it is; 128 blends half into the target
};

// The format of 16 or 24 bits a pixel.
const PixelFormat *formatOfDepth(int bpp);
// A w x h surface, all zero; null when w or h is not positive or memory runs out.
Surface *createSurface(int w, int h, const PixelFormat *format);
void freeSurface(Surface *surface);

// A colour in the format, each channel truncated to its bits.
uint32_t mapRGB(const PixelFormat *format, int r, int g, int b);
// A pixel's channels stretched back to 0..255, white staying white.
void getRGB(uint32_t pixel, const PixelFormat *format, uint8_t *r, uint8_t *g, uint8_t *b);
uint32_t getPixel(const Surface *s, int x, int y);
void putPixel(Surface *s, int x, int y, uint32_t pixel);

// Copies the w x h rectangle at (sx, sy) of src to (dx, dy) of dst, clipped to both, with
// src's colour key and alpha; surfaces of different formats convert channel by channel.
void blitRect(const Surface *src, int sx, int sy, int w, int h, Surface *dst, int dx, int dy);
// Fills the rectangle, clipped to the surface.
void fillSurface(Surface *s, int x, int y, int w, int h, uint32_t pixel);

#endif
