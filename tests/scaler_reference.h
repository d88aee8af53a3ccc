// The output scalers written the plain way, one output pixel at a time straight from their
// rules. Slow on purpose: the game's fast scalers must give the very same bytes.
#ifndef GLUMP_TESTS_SCALER_REFERENCE_H
#define GLUMP_TESTS_SCALER_REFERENCE_H

#include <cstdint>
#include <cstring>

#include "gfx/surface.h"

namespace scaler_reference {

enum { SW = 320, SH = 240 };

inline bool sixteenBit(const Surface *s) { return s->format->bytesPerPixel == 2; }

// a pixel as one number: the 16-bit value, or the three bytes as b0 | b1 << 8 | b2 << 16
inline uint32_t get(const Surface *s, int x, int y) {
    const uint8_t *p = static_cast<const uint8_t *>(s->pixels) + y * s->pitch;
    if (sixteenBit(s)) {
        uint16_t v;
        std::memcpy(&v, p + 2 * x, 2);
        return v;
    }
    p += 3 * x;
    return p[0] | p[1] << 8 | p[2] << 16;
}

inline void put(Surface *s, int x, int y, uint32_t v) {
    uint8_t *p = static_cast<uint8_t *>(s->pixels) + y * s->pitch;
    if (sixteenBit(s)) {
        uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(p + 2 * x, &w, 2);
        return;
    }
    p += 3 * x;
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
}

inline uint32_t byteOf(uint32_t v, int k) { return (v >> (8 * k)) & 0xFF; }

// the lowest bit of every channel cleared, bit 0 kept
inline uint32_t halfMask(const Surface *s) {
    const PixelFormat *f = s->format;
    return (~((1u << f->rshift) | (1u << f->gshift) | (1u << f->bshift)) | 1u) & 0xFFFF;
}

inline uint32_t dim(const Surface *s, uint32_t p) {
    if (sixteenBit(s)) {
        const PixelFormat *f = s->format;
        uint32_t keep = ((32u << f->gshift) | (16u << f->rshift) | (16u << f->bshift)) & 0xFFFF;
        return (p & keep) >> 2;
    }
    uint32_t out = 0;
    for (int k = 0; k < 3; k++) out |= ((byteOf(p, k) >> 2) & 0x20) << (8 * k);
    return out;
}

inline uint32_t half(const Surface *s, uint32_t a, uint32_t b) {
    if (sixteenBit(s)) {
        uint32_t m = halfMask(s);
        return (((a & m) + (b & m)) >> 1) & 0xFFFF;
    }
    uint32_t out = 0;
    for (int k = 0; k < 3; k++) out |= ((byteOf(a, k) + byteOf(b, k)) >> 1) << (8 * k);
    return out;
}

inline uint32_t quad(const Surface *s, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    if (sixteenBit(s)) {
        uint32_t m = halfMask(s);
        uint32_t ha = (a & m) + (b & m), hc = (c & m) + (d & m);
        return (((m & (hc >> 1)) + (m & (ha >> 1))) >> 1) & 0xFFFF;
    }
    uint32_t out = 0;
    for (int k = 0; k < 3; k++)
        out |= ((byteOf(a, k) + byteOf(b, k) + byteOf(c, k) + byteOf(d, k)) >> 2) << (8 * k);
    return out;
}

inline void zoom2(const Surface *src, Surface *dst) {
    for (int y = 0; y < SH; y++) {
        for (int x = 0; x < SW; x++) {
            put(dst, 2 * x, 2 * y, get(src, x, y));
            put(dst, 2 * x + 1, 2 * y, get(src, x, y));
        }
        uint8_t *even = static_cast<uint8_t *>(dst->pixels) + 2 * y * dst->pitch;
        std::memcpy(even + dst->pitch, even, sixteenBit(src) ? 1280 : dst->pitch);
    }
}

inline void scanline2x(const Surface *src, Surface *dst) {
    for (int y = 0; y < SH; y++)
        for (int x = 0; x < SW; x++) {
            uint32_t p = get(src, x, y);
            put(dst, 2 * x, 2 * y, p);
            put(dst, 2 * x + 1, 2 * y, p);
            put(dst, 2 * x, 2 * y + 1, dim(src, p));
            put(dst, 2 * x + 1, 2 * y + 1, dim(src, p));
        }
}

inline void bilinear2(const Surface *src, Surface *dst) {
    for (int y = 0; y < SH - 1; y++) {
        for (int x = 0; x < SW - 1; x++) {
            uint32_t a = get(src, x, y), b = get(src, x + 1, y);
            uint32_t c = get(src, x, y + 1), d = get(src, x + 1, y + 1);
            put(dst, 2 * x, 2 * y, a);
            put(dst, 2 * x + 1, 2 * y, half(src, a, b));
            put(dst, 2 * x, 2 * y + 1, half(src, a, c));
            put(dst, 2 * x + 1, 2 * y + 1, quad(src, a, b, c, d));
        }
        uint32_t last = get(src, SW - 1, y), below = get(src, SW - 1, y + 1);
        put(dst, 2 * SW - 2, 2 * y, last);
        put(dst, 2 * SW - 1, 2 * y, last);
        put(dst, 2 * SW - 2, 2 * y + 1, half(src, last, below));
        put(dst, 2 * SW - 1, 2 * y + 1, half(src, last, below));
    }
    for (int row = 2 * SH - 2; row < 2 * SH; row++) {
        for (int x = 0; x < SW - 1; x++) {
            uint32_t a = get(src, x, SH - 1), b = get(src, x + 1, SH - 1);
            put(dst, 2 * x, row, a);
            put(dst, 2 * x + 1, row, half(src, a, b));
        }
        put(dst, 2 * SW - 2, row, get(src, SW - 1, SH - 1));
        put(dst, 2 * SW - 1, row, get(src, SW - 1, SH - 1));
    }
}

// the four corners E0..E3 Scale2X makes of P(x, y)
inline void scale2xCorners(const Surface *src, int x, int y, uint32_t out[4]) {
    uint32_t e = get(src, x, y);
    uint32_t b = y > 0 ? get(src, x, y - 1) : e;
    uint32_t h = y < SH - 1 ? get(src, x, y + 1) : e;
    uint32_t d = x > 0 ? get(src, x - 1, y) : e;
    uint32_t f = x < SW - 1 ? get(src, x + 1, y) : e;
    out[0] = out[1] = out[2] = out[3] = e;
    if (b != h && d != f) {
        if (d == b) out[0] = d;
        if (b == f) out[1] = f;
        if (d == h) out[2] = d;
        if (h == f) out[3] = f;
    }
}

inline void scale2x(const Surface *src, Surface *dst) {
    for (int y = 0; y < SH; y++)
        for (int x = 0; x < SW; x++) {
            uint32_t c[4];
            scale2xCorners(src, x, y, c);
            for (int i = 0; i < 4; i++) put(dst, 2 * x + i % 2, 2 * y + i / 2, c[i]);
        }
}

// the Scale2X picture, each corner that differs from its source pixel averaged with it
inline void antiAlias2(const Surface *src, Surface *dst) {
    for (int y = 0; y < SH; y++)
        for (int x = 0; x < SW; x++) {
            uint32_t c[4], e = get(src, x, y);
            scale2xCorners(src, x, y, c);
            for (int i = 0; i < 4; i++)
                put(dst, 2 * x + i % 2, 2 * y + i / 2, c[i] == e ? e : half(src, c[i], e));
        }
}

}  // namespace scaler_reference

#endif
