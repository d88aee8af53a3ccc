// Output scalers: each doubles screen (320 x 240) into fscreen (640 x 480) of the same format.
// 2 bytes a pixel take the masked 16-bit paths; anything else is treated as 3 bytes a pixel,
// each byte handled on its own.
#include "gfx/scalers.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "gfx/video.h"

enum { SW = 320, SH = 240 };

static void *aabuf = nullptr;

static bool lockBoth() {
    if (SDL_MUSTLOCK(fscreen) && SDL_LockSurface(fscreen) < 0) return false;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) {
        if (SDL_MUSTLOCK(fscreen)) SDL_UnlockSurface(fscreen);
        return false;
    }
    return true;
}

static void unlockBoth() {
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    if (SDL_MUSTLOCK(fscreen)) SDL_UnlockSurface(fscreen);
}

static bool sixteenBit() { return screen->format->BytesPerPixel == 2; }

static const Uint16 *src16(int y) {
    return reinterpret_cast<const Uint16 *>(static_cast<const Uint8 *>(screen->pixels) +
                                            y * screen->pitch);
}
static Uint16 *dst16(int y) {
    return reinterpret_cast<Uint16 *>(static_cast<Uint8 *>(fscreen->pixels) + y * fscreen->pitch);
}
static const Uint8 *src24(int x, int y) {
    return static_cast<const Uint8 *>(screen->pixels) + y * screen->pitch + 3 * x;
}
static Uint8 *dst24(int x, int y) {
    return static_cast<Uint8 *>(fscreen->pixels) + y * fscreen->pitch + 3 * x;
}

// the mask that clears the lowest bit of every channel, so halving moves no bit across channels
static Uint16 halfMask() {
    const SDL_PixelFormat *f = screen->format;
    return static_cast<Uint16>(~((1u << f->Rshift) | (1u << f->Gshift) | (1u << f->Bshift)) | 1u);
}

// keeps the top bit of each channel, two places down: the faint trace of a scanline
static Uint16 scanMask() {
    const SDL_PixelFormat *f = screen->format;
    return static_cast<Uint16>((32u << f->Gshift) | (16u << f->Rshift) | (16u << f->Bshift));
}

static inline Uint16 half16(Uint16 a, Uint16 b, Uint16 m) {
    return static_cast<Uint16>(((static_cast<Uint32>(a & m) + (b & m)) >> 1));
}

static inline Uint16 quad16(Uint16 a, Uint16 b, Uint16 c, Uint16 d, Uint16 m) {
    Uint32 ha = static_cast<Uint32>(a & m) + (b & m);
    Uint32 hc = static_cast<Uint32>(c & m) + (d & m);
    return static_cast<Uint16>(((m & (hc >> 1)) + (m & (ha >> 1))) >> 1);
}

static void copy24(Uint8 *d, const Uint8 *s) { std::memcpy(d, s, 3); }

void zoom2() {
    if (!lockBoth()) return;
    for (int y = 0; y < SH; y++) {
        if (sixteenBit()) {
            const Uint16 *s = src16(y);
            Uint32 *d = reinterpret_cast<Uint32 *>(dst16(2 * y));
            for (int x = 0; x < SW; x += 4) {
                d[x] = s[x] | (static_cast<Uint32>(s[x]) << 16);
                d[x + 1] = s[x + 1] | (static_cast<Uint32>(s[x + 1]) << 16);
                d[x + 2] = s[x + 2] | (static_cast<Uint32>(s[x + 2]) << 16);
                d[x + 3] = s[x + 3] | (static_cast<Uint32>(s[x + 3]) << 16);
            }
            std::memcpy(dst16(2 * y + 1), dst16(2 * y), 1280);
        } else {
            for (int x = 0; x < SW; x++) {
                copy24(dst24(2 * x, 2 * y), src24(x, y));
                copy24(dst24(2 * x + 1, 2 * y), src24(x, y));
            }
            std::memcpy(dst24(0, 2 * y + 1), dst24(0, 2 * y), fscreen->pitch);
        }
    }
    unlockBoth();
}

static void scanline16() {
    Uint16 mask = scanMask();
    for (int y = 0; y < SH; y++) {
        const Uint16 *s = src16(y);
        Uint16 *bright = dst16(2 * y);
        Uint16 *faint = dst16(2 * y + 1);
        for (int x = 0; x < SW; x++) {
            Uint16 dim = static_cast<Uint16>((s[x] & mask) >> 2);
            bright[2 * x] = bright[2 * x + 1] = s[x];
            faint[2 * x] = faint[2 * x + 1] = dim;
        }
    }
}

static void scanline24() {
    for (int y = 0; y < SH; y++)
        for (int x = 0; x < SW; x++) {
            const Uint8 *p = src24(x, y);
            Uint8 dim[3];
            for (int c = 0; c < 3; c++) dim[c] = static_cast<Uint8>((p[c] >> 2) & 0x20);
            copy24(dst24(2 * x, 2 * y), p);
            copy24(dst24(2 * x + 1, 2 * y), p);
            copy24(dst24(2 * x, 2 * y + 1), dim);
            copy24(dst24(2 * x + 1, 2 * y + 1), dim);
        }
}

void Scanline2x() {
    if (!lockBoth()) return;
    if (sixteenBit())
        scanline16();
    else
        scanline24();
    unlockBoth();
}

// P(x, y) with the right and bottom edges repeated
static void bilinear16() {
    Uint16 m = halfMask();
    for (int y = 0; y < SH; y++) {
        const Uint16 *s = src16(y);
        const Uint16 *n = src16(y < SH - 1 ? y + 1 : y);
        Uint16 *d0 = dst16(2 * y);
        Uint16 *d1 = dst16(2 * y + 1);
        bool lastRow = y == SH - 1;
        for (int x = 0; x < SW - 1; x++) {
            d0[2 * x] = s[x];
            d0[2 * x + 1] = half16(s[x], s[x + 1], m);
            d1[2 * x] = lastRow ? s[x] : half16(s[x], n[x], m);
            d1[2 * x + 1] = lastRow ? d0[2 * x + 1] : quad16(s[x], s[x + 1], n[x], n[x + 1], m);
        }
        d0[638] = d0[639] = s[SW - 1];
        d1[638] = d1[639] = lastRow ? s[SW - 1] : half16(s[SW - 1], n[SW - 1], m);
    }
}

static void bilinear24() {
    for (int y = 0; y < SH; y++) {
        int ny = y < SH - 1 ? y + 1 : y;
        bool lastRow = y == SH - 1;
        for (int x = 0; x < SW; x++) {
            int nx = x < SW - 1 ? x + 1 : x;
            const Uint8 *a = src24(x, y), *b = src24(nx, y), *c = src24(x, ny), *d = src24(nx, ny);
            Uint8 *o00 = dst24(2 * x, 2 * y), *o10 = dst24(2 * x + 1, 2 * y);
            Uint8 *o01 = dst24(2 * x, 2 * y + 1), *o11 = dst24(2 * x + 1, 2 * y + 1);
            for (int k = 0; k < 3; k++) {
                o00[k] = a[k];
                o10[k] = static_cast<Uint8>((a[k] + b[k]) >> 1);
                o01[k] = lastRow ? a[k] : static_cast<Uint8>((a[k] + c[k]) >> 1);
                o11[k] = lastRow ? o10[k] : static_cast<Uint8>((a[k] + b[k] + c[k] + d[k]) >> 2);
            }
        }
    }
}

void Bilinear2() {
    if (!lockBoth()) return;
    if (sixteenBit())
        bilinear16();
    else
        bilinear24();
    unlockBoth();
}

// Scale2X (EPX): a pixel's corners take a neighbour's colour where two edges meet there
template <typename Px, typename Get, typename Put>
static void scale2xWith(Get get, Put put) {
    for (int y = 0; y < SH; y++)
        for (int x = 0; x < SW; x++) {
            Px e = get(x, y);
            Px b = y > 0 ? get(x, y - 1) : e;
            Px h = y < SH - 1 ? get(x, y + 1) : e;
            Px d = x > 0 ? get(x - 1, y) : e;
            Px f = x < SW - 1 ? get(x + 1, y) : e;
            Px e0 = e, e1 = e, e2 = e, e3 = e;
            if (b != h && d != f) {
                e0 = d == b ? d : e;
                e1 = b == f ? f : e;
                e2 = d == h ? d : e;
                e3 = h == f ? f : e;
            }
            put(2 * x, 2 * y, e0);
            put(2 * x + 1, 2 * y, e1);
            put(2 * x, 2 * y + 1, e2);
            put(2 * x + 1, 2 * y + 1, e3);
        }
}

void Scale2X() {
    if (!lockBoth()) return;
    if (sixteenBit()) {
        scale2xWith<Uint16>([](int x, int y) { return src16(y)[x]; },
                            [](int x, int y, Uint16 p) { dst16(y)[x] = p; });
    } else {
        scale2xWith<Uint32>(
            [](int x, int y) {
                const Uint8 *p = src24(x, y);
                return static_cast<Uint32>(p[0] | (p[1] << 8) | (p[2] << 16));
            },
            [](int x, int y, Uint32 p) {
                Uint8 *d = dst24(x, y);
                d[0] = p & 0xFF;
                d[1] = (p >> 8) & 0xFF;
                d[2] = (p >> 16) & 0xFF;
            });
    }
    unlockBoth();
}

// Anti-aliasing: the edge-keeping Scale2X picture, softened where it made a stair step by
// averaging each new corner with the plain pixel, so diagonals come out smooth.
void antiAlias2() {
    Scale2X();
    if (!lockBoth()) return;
    if (sixteenBit()) {
        Uint16 m = halfMask();
        for (int y = 0; y < 2 * SH; y++) {
            Uint16 *d = dst16(y);
            const Uint16 *s = src16(y / 2);
            for (int x = 0; x < 2 * SW; x++)
                if (d[x] != s[x / 2]) d[x] = half16(d[x], s[x / 2], m);
        }
    } else {
        for (int y = 0; y < 2 * SH; y++)
            for (int x = 0; x < 2 * SW; x++) {
                Uint8 *d = dst24(x, y);
                const Uint8 *s = src24(x / 2, y / 2);
                if (std::memcmp(d, s, 3) != 0)
                    for (int k = 0; k < 3; k++) d[k] = static_cast<Uint8>((d[k] + s[k]) >> 1);
            }
    }
    unlockBoth();
}

void runScaler(int method) {
    typedef void (*Scaler)();
    static const Scaler scalers[] = {zoom2, zoom2, Scale2X, Scanline2x, Bilinear2, antiAlias2};
    Scaler s = (method >= 0 && method <= 5) ? scalers[method] : zoom2;
    s();
}

void freeScalerBuffers() {
    std::free(aabuf);
    aabuf = nullptr;
}
