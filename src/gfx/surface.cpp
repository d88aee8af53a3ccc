// The game's own surfaces and blitter: clipping, colour keys, the half-transparent overlay and
// format conversion, with the rounding the game's pictures were always drawn with.
#include "gfx/surface.h"

#include <cstdlib>
#include <cstring>

// Channel layouts the surfaces point at; loss is how many low bits an 8-bit channel gives up, so
// 565 keeps 5, 6 and 5 bits and 888 keeps all eight, with blue in the lowest byte.
const PixelFormat FORMAT_RGB565 = {16, 2, 0xF800, 0x07E0, 0x001F, 11, 5, 0, 3, 2, 3};
const PixelFormat FORMAT_RGB888 = {24, 3, 0xFF0000, 0x00FF00, 0x0000FF, 16, 8, 0, 0, 0, 0};

enum { OPAQUE = 255, HALF = 128 };

// Any depth other than 24 gets the 565 format.
const PixelFormat *formatOfDepth(int bpp) { return bpp == 24 ? &FORMAT_RGB888 : &FORMAT_RGB565; }

// The surface and its pixels are two separate allocations that freeSurface releases together;
// calloc leaves keyed and colorkey at zero.
Surface *createSurface(int w, int h, const PixelFormat *format) {
    if (w <= 0 || h <= 0) return nullptr;
    Surface *s = static_cast<Surface *>(std::calloc(1, sizeof(Surface)));
    if (!s) return nullptr;
    // rows start on four-byte boundaries, as the output expects
    s->pitch = (w * format->bytesPerPixel + 3) & ~3;
    s->pixels = static_cast<uint8_t *>(std::calloc(static_cast<size_t>(s->pitch), h));
    if (!s->pixels) {
        std::free(s);
        return nullptr;
    }
    s->w = w;
    s->h = h;
    s->format = format;
    s->alpha = OPAQUE;
    return s;
}

void freeSurface(Surface *surface) {
    if (!surface) return;
    std::free(surface->pixels);
    std::free(surface);
}

// Each channel is first cut to 8 bits, then its low loss bits are dropped; r = 255 in 565 becomes
// 31 << 11 = 0xF800.
uint32_t mapRGB(const PixelFormat *f, int r, int g, int b) {
    return static_cast<uint32_t>((r & 0xFF) >> f->rloss) << f->rshift |
           static_cast<uint32_t>((g & 0xFF) >> f->gloss) << f->gshift |
           static_cast<uint32_t>((b & 0xFF) >> f->bloss) << f->bshift;
}

// Shifts the value back up and fills the freed low bits from its own top bits; a 5-bit 31 gives
// 248 + 7 = 255, a 6-bit 63 gives 252 + 3 = 255, and with loss 0 the added term is zero.
static uint8_t stretch(uint32_t v, int loss) {
    return static_cast<uint8_t>((v << loss) + (v >> (8 - (loss << 1))));
}

void getRGB(uint32_t pixel, const PixelFormat *f, uint8_t *r, uint8_t *g, uint8_t *b) {
    *r = stretch((pixel & f->rmask) >> f->rshift, f->rloss);
    *g = stretch((pixel & f->gmask) >> f->gshift, f->gloss);
    *b = stretch((pixel & f->bmask) >> f->bshift, f->bloss);
}

// Two-byte pixels are read in the machine's order, three-byte ones always low byte first.
static inline uint32_t readPx(const uint8_t *p, int bytes) {
    if (bytes == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    return p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16;
}

static inline void writePx(uint8_t *p, int bytes, uint32_t v) {
    if (bytes == 2) {
        uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(p, &w, 2);
        return;
    }
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
}

uint32_t getPixel(const Surface *s, int x, int y) {
    return readPx(s->pixels + y * s->pitch + x * s->format->bytesPerPixel, s->format->bytesPerPixel);
}

void putPixel(Surface *s, int x, int y, uint32_t pixel) {
    writePx(s->pixels + y * s->pitch + x * s->format->bytesPerPixel, s->format->bytesPerPixel, pixel);
}

// A pixel carried into another format: each channel shifted, never stretched.
static uint32_t convertPixel(uint32_t v, const PixelFormat *from, const PixelFormat *to) {
    // Unlike getRGB, the freed bits stay zero, so a 565 white of 31 arrives in 888 as 248.
    int r = static_cast<int>(((v & from->rmask) >> from->rshift) << from->rloss);
    int g = static_cast<int>(((v & from->gmask) >> from->gshift) << from->gloss);
    int b = static_cast<int>(((v & from->bmask) >> from->bshift) << from->bloss);
    return mapRGB(to, r, g, b);
}

// Half of each channel of both, as the 16-bit overlay was always blended: exact, no rounding.
static uint32_t blendHalf565(uint32_t s, uint32_t d) {
    // 0xF7DE clears the lowest bit of each 565 channel, so the halves never carry into the next
    // channel; the last term adds one where both low bits were set, giving floor((s + d) / 2) per
    // channel.
    return (((s & 0xF7DE) + (d & 0xF7DE)) >> 1) + (s & d & 0x0821);
}

// Moves d toward s by alpha/256 of the difference, with 255 added before the shift; example: s =
// 200, d = 100, alpha = 128 gives (12800 + 255) >> 8 = 50, so 150.
static int blendChannel(int s, int d, int alpha) { return (((s - d) * alpha + 255) >> 8) + d; }

static uint32_t blendPixel(uint32_t s, uint32_t d, int alpha, const PixelFormat *f) {
    // Both pixels are widened to 8-bit channels by shifting, blended, then truncated again by
    // mapRGB.
    if (f->bytesPerPixel == 2 && alpha == HALF) return blendHalf565(s, d);
    int r = blendChannel(static_cast<int>((s & f->rmask) >> f->rshift << f->rloss),
                         static_cast<int>((d & f->rmask) >> f->rshift << f->rloss), alpha);
    int g = blendChannel(static_cast<int>((s & f->gmask) >> f->gshift << f->gloss),
                         static_cast<int>((d & f->gmask) >> f->gshift << f->gloss), alpha);
    int b = blendChannel(static_cast<int>((s & f->bmask) >> f->bshift << f->bloss),
                         static_cast<int>((d & f->bmask) >> f->bshift << f->bloss), alpha);
    return mapRGB(f, r, g, b);
}

// Clips the source rectangle to src and the target position to dst; false when nothing is left.
static bool clipBlit(const Surface *src, int *sx, int *sy, int *w, int *h, const Surface *dst,
                     int *dx, int *dy) {
    // The source is clipped first, and each cut moves the other side's position by the same
    // amount; sx = -3, w = 10, dx = 5 becomes sx = 0, w = 7, dx = 8.
    if (*sx < 0) {
        *w += *sx;
        *dx -= *sx;
        *sx = 0;
    }
    if (*sy < 0) {
        *h += *sy;
        *dy -= *sy;
        *sy = 0;
    }
    if (*w > src->w - *sx) *w = src->w - *sx;
    if (*h > src->h - *sy) *h = src->h - *sy;
    // A negative target position cuts the width again and moves sx forward, so the source
    // rectangle only shrinks and stays inside src.
    if (*dx < 0) {
        *w += *dx;
        *sx -= *dx;
        *dx = 0;
    }
    if (*dy < 0) {
        *h += *dy;
        *sy -= *dy;
        *dy = 0;
    }
    if (*w > dst->w - *dx) *w = dst->w - *dx;
    if (*h > dst->h - *dy) *h = dst->h - *dy;
    return *w > 0 && *h > 0;
}

// Whole rows as raw bytes; only reached when both surfaces share a format and src is opaque and
// unkeyed.
static void copyRows(const Surface *src, int sx, int sy, int w, int h, Surface *dst, int dx, int dy) {
    int bytes = src->format->bytesPerPixel;
    for (int y = 0; y < h; y++)
        std::memmove(dst->pixels + (dy + y) * dst->pitch + dx * bytes,
                     src->pixels + (sy + y) * src->pitch + sx * bytes, static_cast<size_t>(w) * bytes);
}

// Target pixels under a key-coloured source pixel keep their value.
static void copyKeyed16(const Surface *src, int sx, int sy, int w, int h, Surface *dst, int dx, int dy) {
    uint16_t key = static_cast<uint16_t>(src->colorkey);
    for (int y = 0; y < h; y++) {
        const uint8_t *from = src->pixels + (sy + y) * src->pitch + sx * 2;
        uint8_t *to = dst->pixels + (dy + y) * dst->pitch + dx * 2;
        for (int x = 0; x < w; x++) {
            uint16_t v;
            std::memcpy(&v, from + x * 2, 2);
            if (v != key) std::memcpy(to + x * 2, &v, 2);
        }
    }
}

// Every other case, a pixel at a time: keys, blending and conversion between formats.
static void blitPixels(const Surface *src, int sx, int sy, int w, int h, Surface *dst, int dx, int dy) {
    const PixelFormat *from = src->format, *to = dst->format;
    bool same = from == to;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint32_t v = getPixel(src, sx + x, sy + y);
            // The key is compared in the source's format, before conversion, so it still matches
            // after a change of depth.
            if (src->keyed && v == src->colorkey) continue;
            if (!same) v = convertPixel(v, from, to);
            // Blending happens in the target's format, against the pixel already there.
            if (src->alpha != OPAQUE) v = blendPixel(v, getPixel(dst, dx + x, dy + y), src->alpha, to);
            putPixel(dst, dx + x, dy + y, v);
        }
}

void blitRect(const Surface *src, int sx, int sy, int w, int h, Surface *dst, int dx, int dy) {
    if (!src || !dst || !clipBlit(src, &sx, &sy, &w, &h, dst, &dx, &dy)) return;
    bool plain = src->format == dst->format && src->alpha == OPAQUE;
    if (plain && !src->keyed)
        copyRows(src, sx, sy, w, h, dst, dx, dy);
    else if (plain && src->format->bytesPerPixel == 2)
        copyKeyed16(src, sx, sy, w, h, dst, dx, dy);
    else
        blitPixels(src, sx, sy, w, h, dst, dx, dy);
}

// The pixel must already be in the surface's format, for example from mapRGB.
void fillSurface(Surface *s, int x, int y, int w, int h, uint32_t pixel) {
    if (!s) return;
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (w > s->w - x) w = s->w - x;
    if (h > s->h - y) h = s->h - y;
    if (w <= 0 || h <= 0) return;
    // the first row pixel by pixel, the others copied from it
    for (int col = 0; col < w; col++) putPixel(s, x + col, y, pixel);
    size_t bytes = static_cast<size_t>(w) * s->format->bytesPerPixel;
    uint8_t *first = s->pixels + y * s->pitch + x * s->format->bytesPerPixel;
    // Each later row starts pitch bytes further on and copies just the clipped width, leaving the
    // row padding untouched.
    for (int row = 1; row < h; row++) std::memcpy(first + row * s->pitch, first, bytes);
}
