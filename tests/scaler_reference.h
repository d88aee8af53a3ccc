// The output scalers written the plain way, one output pixel at a time straight from their
// rules. Slow on purpose: the game's fast scalers must give the very same bytes.
#ifndef GLUMP_TESTS_SCALER_REFERENCE_H
#define GLUMP_TESTS_SCALER_REFERENCE_H

#include <SDL.h>

#include <cstring>

namespace scaler_reference {

enum { SW = 320, SH = 240 };

inline bool sixteenBit(const SDL_Surface *s) { return s->format->BytesPerPixel == 2; }

// a pixel as one number: the 16-bit value, or the three bytes as b0 | b1 << 8 | b2 << 16
inline Uint32 get(const SDL_Surface *s, int x, int y) {
    const Uint8 *p = static_cast<const Uint8 *>(s->pixels) + y * s->pitch;
    if (sixteenBit(s)) {
        Uint16 v;
        std::memcpy(&v, p + 2 * x, 2);
        return v;
    }
    p += 3 * x;
    return p[0] | p[1] << 8 | p[2] << 16;
}

inline void put(SDL_Surface *s, int x, int y, Uint32 v) {
    Uint8 *p = static_cast<Uint8 *>(s->pixels) + y * s->pitch;
    if (sixteenBit(s)) {
        Uint16 w = static_cast<Uint16>(v);
        std::memcpy(p + 2 * x, &w, 2);
        return;
    }
    p += 3 * x;
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
}

inline Uint32 byteOf(Uint32 v, int k) { return (v >> (8 * k)) & 0xFF; }

// the lowest bit of every channel cleared, bit 0 kept
inline Uint32 halfMask(const SDL_Surface *s) {
    const SDL_PixelFormat *f = s->format;
    return (~((1u << f->Rshift) | (1u << f->Gshift) | (1u << f->Bshift)) | 1u) & 0xFFFF;
}

inline Uint32 dim(const SDL_Surface *s, Uint32 p) {
    if (sixteenBit(s)) {
        const SDL_PixelFormat *f = s->format;
        Uint32 keep = ((32u << f->Gshift) | (16u << f->Rshift) | (16u << f->Bshift)) & 0xFFFF;
        return (p & keep) >> 2;
    }
    Uint32 out = 0;
    for (int k = 0; k < 3; k++) out |= ((byteOf(p, k) >> 2) & 0x20) << (8 * k);
    return out;
}

inline Uint32 half(const SDL_Surface *s, Uint32 a, Uint32 b) {
    if (sixteenBit(s)) {
        Uint32 m = halfMask(s);
        return (((a & m) + (b & m)) >> 1) & 0xFFFF;
    }
    Uint32 out = 0;
    for (int k = 0; k < 3; k++) out |= ((byteOf(a, k) + byteOf(b, k)) >> 1) << (8 * k);
    return out;
}

inline Uint32 quad(const SDL_Surface *s, Uint32 a, Uint32 b, Uint32 c, Uint32 d) {
    if (sixteenBit(s)) {
        Uint32 m = halfMask(s);
        Uint32 ha = (a & m) + (b & m), hc = (c & m) + (d & m);
        return (((m & (hc >> 1)) + (m & (ha >> 1))) >> 1) & 0xFFFF;
    }
    Uint32 out = 0;
    for (int k = 0; k < 3; k++)
        out |= ((byteOf(a, k) + byteOf(b, k) + byteOf(c, k) + byteOf(d, k)) >> 2) << (8 * k);
    return out;
}

inline void zoom2(const SDL_Surface *src, SDL_Surface *dst) {
    for (int y = 0; y < SH; y++) {
        for (int x = 0; x < SW; x++) {
            put(dst, 2 * x, 2 * y, get(src, x, y));
            put(dst, 2 * x + 1, 2 * y, get(src, x, y));
        }
        Uint8 *even = static_cast<Uint8 *>(dst->pixels) + 2 * y * dst->pitch;
        std::memcpy(even + dst->pitch, even, sixteenBit(src) ? 1280 : dst->pitch);
    }
}

inline void scanline2x(const SDL_Surface *src, SDL_Surface *dst) {
    for (int y = 0; y < SH; y++)
        for (int x = 0; x < SW; x++) {
            Uint32 p = get(src, x, y);
            put(dst, 2 * x, 2 * y, p);
            put(dst, 2 * x + 1, 2 * y, p);
            put(dst, 2 * x, 2 * y + 1, dim(src, p));
            put(dst, 2 * x + 1, 2 * y + 1, dim(src, p));
        }
}

inline void bilinear2(const SDL_Surface *src, SDL_Surface *dst) {
    for (int y = 0; y < SH - 1; y++) {
        for (int x = 0; x < SW - 1; x++) {
            Uint32 a = get(src, x, y), b = get(src, x + 1, y);
            Uint32 c = get(src, x, y + 1), d = get(src, x + 1, y + 1);
            put(dst, 2 * x, 2 * y, a);
            put(dst, 2 * x + 1, 2 * y, half(src, a, b));
            put(dst, 2 * x, 2 * y + 1, half(src, a, c));
            put(dst, 2 * x + 1, 2 * y + 1, quad(src, a, b, c, d));
        }
        Uint32 last = get(src, SW - 1, y), below = get(src, SW - 1, y + 1);
        put(dst, 2 * SW - 2, 2 * y, last);
        put(dst, 2 * SW - 1, 2 * y, last);
        put(dst, 2 * SW - 2, 2 * y + 1, half(src, last, below));
        put(dst, 2 * SW - 1, 2 * y + 1, half(src, last, below));
    }
    for (int row = 2 * SH - 2; row < 2 * SH; row++) {
        for (int x = 0; x < SW - 1; x++) {
            Uint32 a = get(src, x, SH - 1), b = get(src, x + 1, SH - 1);
            put(dst, 2 * x, row, a);
            put(dst, 2 * x + 1, row, half(src, a, b));
        }
        put(dst, 2 * SW - 2, row, get(src, SW - 1, SH - 1));
        put(dst, 2 * SW - 1, row, get(src, SW - 1, SH - 1));
    }
}

// the four corners E0..E3 Scale2X makes of P(x, y)
inline void scale2xCorners(const SDL_Surface *src, int x, int y, Uint32 out[4]) {
    Uint32 e = get(src, x, y);
    Uint32 b = y > 0 ? get(src, x, y - 1) : e;
    Uint32 h = y < SH - 1 ? get(src, x, y + 1) : e;
    Uint32 d = x > 0 ? get(src, x - 1, y) : e;
    Uint32 f = x < SW - 1 ? get(src, x + 1, y) : e;
    out[0] = out[1] = out[2] = out[3] = e;
    if (b != h && d != f) {
        if (d == b) out[0] = d;
        if (b == f) out[1] = f;
        if (d == h) out[2] = d;
        if (h == f) out[3] = f;
    }
}

inline void scale2x(const SDL_Surface *src, SDL_Surface *dst) {
    for (int y = 0; y < SH; y++)
        for (int x = 0; x < SW; x++) {
            Uint32 c[4];
            scale2xCorners(src, x, y, c);
            for (int i = 0; i < 4; i++) put(dst, 2 * x + i % 2, 2 * y + i / 2, c[i]);
        }
}

// the Scale2X picture, each corner that differs from its source pixel averaged with it
inline void antiAlias2(const SDL_Surface *src, SDL_Surface *dst) {
    for (int y = 0; y < SH; y++)
        for (int x = 0; x < SW; x++) {
            Uint32 c[4], e = get(src, x, y);
            scale2xCorners(src, x, y, c);
            for (int i = 0; i < 4; i++)
                put(dst, 2 * x + i % 2, 2 * y + i / 2, c[i] == e ? e : half(src, c[i], e));
        }
}

}  // namespace scaler_reference

#endif
