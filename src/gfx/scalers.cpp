// Output scalers: each doubles screen (320 x 240) into fscreen (640 x 480) of the same format.
// 2 bytes a pixel take the 16-bit paths, which work on eight pixels at once in the compiler's
// vector types (SSE2 on x86-64, NEON on ARM, plain integers where there is neither); anything
// else is treated as 3 bytes a pixel, each byte handled on its own. Every scaler works row by
// row: the row addresses are taken once a row, the borders are handled outside the inner loop.
#include "gfx/scalers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gfx/video.h"

enum { SW = 320, SH = 240, ROW16 = 2 * 2 * SW, ROW24 = 3 * 2 * SW };

static void *aabuf = nullptr;

static const uint8_t *srcRow(int y) {
    return static_cast<const uint8_t *>(screen->pixels) + y * screen->pitch;
}
static uint8_t *dstRow(int y) { return static_cast<uint8_t *>(fscreen->pixels) + y * fscreen->pitch; }
static const uint16_t *srcRow16(int y) { return reinterpret_cast<const uint16_t *>(srcRow(y)); }
static uint16_t *dstRow16(int y) { return reinterpret_cast<uint16_t *>(dstRow(y)); }

// the mask that clears the lowest bit of every channel, so halving moves no bit across channels
static uint16_t halfMask() {
    const PixelFormat *f = screen->format;
    return static_cast<uint16_t>(~((1u << f->rshift) | (1u << f->gshift) | (1u << f->bshift)) | 1u);
}

// keeps the top bit of each channel, two places down: the faint trace of a scanline
static uint16_t scanMask() {
    const PixelFormat *f = screen->format;
    return static_cast<uint16_t>((32u << f->gshift) | (16u << f->rshift) | (16u << f->bshift));
}

// ---- eight 16-bit pixels at once

typedef uint16_t Px8 __attribute__((vector_size(16)));
typedef uint64_t U64x2 __attribute__((vector_size(16)));
// the same in memory: rows start at any even address and alias the surfaces' plain pixels
typedef uint16_t MemPx8 __attribute__((vector_size(16), aligned(2), may_alias));

#if defined(__clang__)
#define SHUFFLE8(a, b, ...) __builtin_shufflevector(a, b, __VA_ARGS__)
#else
#define SHUFFLE8(a, b, ...) __builtin_shuffle(a, b, Px8{__VA_ARGS__})
#endif

static inline Px8 load8(const uint16_t *p) { return *reinterpret_cast<const MemPx8 *>(p); }
static inline void store8(uint16_t *p, Px8 v) { *reinterpret_cast<MemPx8 *>(p) = v; }

static inline Px8 splat(uint16_t v) { return Px8{v, v, v, v, v, v, v, v}; }

// all ones in the lanes where a and b are equal
static inline Px8 same(Px8 a, Px8 b) { return (Px8)(a == b); }

static inline bool none(Px8 mask) {
    U64x2 halves = (U64x2)mask;
    return (halves[0] | halves[1]) == 0;
}

static inline Px8 pick(Px8 mask, Px8 a, Px8 b) { return (a & mask) | (b & ~mask); }

// (x + y) >> 1 without the seventeenth bit the plain sum would need
static inline Px8 avg(Px8 x, Px8 y) { return (x & y) + ((x ^ y) >> 1); }

// sixteen output pixels a0 b0 a1 b1 ... a7 b7
static inline void storePairs(uint16_t *d, Px8 a, Px8 b) {
    store8(d, SHUFFLE8(a, b, 0, 8, 1, 9, 2, 10, 3, 11));
    store8(d + 8, SHUFFLE8(a, b, 4, 12, 5, 13, 6, 14, 7, 15));
}

// the left and right neighbours of a row's first and last eight pixels: the end pixel repeats
static inline Px8 leftOfFirst(Px8 v) { return SHUFFLE8(v, v, 0, 0, 1, 2, 3, 4, 5, 6); }
static inline Px8 rightOfLast(Px8 v) { return SHUFFLE8(v, v, 1, 2, 3, 4, 5, 6, 7, 7); }

// ---- 3-byte pixels: the three bytes in a 32-bit number, in the machine's byte order

// where each of the three bytes lies in the number: as they would land by reading four bytes
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
enum { BYTE0 = 0, BYTE1 = 8, BYTE2 = 16 };
#else
enum { BYTE0 = 24, BYTE1 = 16, BYTE2 = 8 };
#endif
static const uint32_t PIXEL24 = 0xFFu << BYTE0 | 0xFFu << BYTE1 | 0xFFu << BYTE2;

static inline uint32_t get24(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) << BYTE0 | static_cast<uint32_t>(p[1]) << BYTE1 |
           static_cast<uint32_t>(p[2]) << BYTE2;
}

static inline void put24(uint8_t *p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> BYTE0);
    p[1] = static_cast<uint8_t>(v >> BYTE1);
    p[2] = static_cast<uint8_t>(v >> BYTE2);
}

// One access of four bytes instead of three, where the byte after the pixel still lies in the
// row; the store's fourth byte belongs to the next pixel, which is written after it.
static inline uint32_t get24Wide(const uint8_t *p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v & PIXEL24;
}

static inline void put24Wide(uint8_t *p, uint32_t v) { std::memcpy(p, &v, 4); }

// (a + b) >> 1 and (a + b + c + d) >> 2 in each byte
static inline uint32_t half24(uint32_t a, uint32_t b) {
    return ((a >> 1) & 0x7F7F7F7F) + ((b >> 1) & 0x7F7F7F7F) + (a & b & 0x01010101);
}

static inline uint32_t quad24(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t top6 = 0x3F3F3F3F, low2 = 0x03030303;
    uint32_t high = ((a >> 2) & top6) + ((b >> 2) & top6) + ((c >> 2) & top6) + ((d >> 2) & top6);
    uint32_t low = (a & low2) + (b & low2) + (c & low2) + (d & low2);
    return high + ((low >> 2) & low2);
}

// one source row doubled into an output row
static void doubleRow24(const uint8_t *s, uint8_t *d) {
    for (int x = 0; x < SW - 1; x++) {
        uint32_t p = get24Wide(s + 3 * x);
        put24Wide(d + 6 * x, p);
        put24Wide(d + 6 * x + 3, p);
    }
    uint32_t last = get24(s + 3 * SW - 3);
    put24(d + ROW24 - 6, last);
    put24(d + ROW24 - 3, last);
}

// ---- plain doubling

static void zoom16() {
    for (int y = 0; y < SH; y++) {
        const uint16_t *s = srcRow16(y);
        uint16_t *even = dstRow16(2 * y), *odd = dstRow16(2 * y + 1);
        for (int x = 0; x < SW; x += 8) {
            Px8 p = load8(s + x);
            storePairs(even + 2 * x, p, p);
            storePairs(odd + 2 * x, p, p);
        }
    }
}

static void zoom24() {
    for (int y = 0; y < SH; y++) {
        doubleRow24(srcRow(y), dstRow(2 * y));
        std::memcpy(dstRow(2 * y + 1), dstRow(2 * y), fscreen->pitch);
    }
}

// ---- scanlines

static void scanline16() {
    Px8 keep = splat(scanMask());
    for (int y = 0; y < SH; y++) {
        const uint16_t *s = srcRow16(y);
        uint16_t *bright = dstRow16(2 * y), *faint = dstRow16(2 * y + 1);
        for (int x = 0; x < SW; x += 8) {
            Px8 p = load8(s + x), dim = (p & keep) >> 2;
            storePairs(bright + 2 * x, p, p);
            storePairs(faint + 2 * x, dim, dim);
        }
    }
}

// the faint row is the bright one with each byte dimmed, eight bytes at a time: bit 7 of each
// byte moves to bit 5, and the mask drops what the shift brought over from the next byte
static void scanline24() {
    for (int y = 0; y < SH; y++) {
        uint8_t *bright = dstRow(2 * y), *faint = dstRow(2 * y + 1);
        doubleRow24(srcRow(y), bright);
        for (int i = 0; i < ROW24; i += 8) {
            uint64_t w;
            std::memcpy(&w, bright + i, 8);
            w = (w >> 2) & 0x2020202020202020ull;
            std::memcpy(faint + i, &w, 8);
        }
    }
}

// ---- bilinear doubling

// a, b: eight pixels of a row and their right neighbours; c, d: the same of the row below
static inline void bilinearStep(Px8 a, Px8 b, Px8 c, Px8 d, Px8 m, uint16_t *o0, uint16_t *o1) {
    Px8 am = a & m, cm = c & m;
    Px8 top = avg(am, b & m);
    storePairs(o0, a, top);
    storePairs(o1, avg(am, cm), avg(m & avg(cm, d & m), m & top));
}

static void bilinearRow16(const uint16_t *s, const uint16_t *n, Px8 m, uint16_t *o0, uint16_t *o1) {
    for (int x = 0; x < SW - 8; x += 8)
        bilinearStep(load8(s + x), load8(s + x + 1), load8(n + x), load8(n + x + 1), m,
                     o0 + 2 * x, o1 + 2 * x);
    Px8 a = load8(s + SW - 8), c = load8(n + SW - 8);
    bilinearStep(a, rightOfLast(a), c, rightOfLast(c), m, o0 + 2 * SW - 16, o1 + 2 * SW - 16);
    // the last column is repeated, not averaged with itself
    o0[2 * SW - 1] = s[SW - 1];
    o1[2 * SW - 1] = o1[2 * SW - 2];
}

static void bilinear16() {
    Px8 m = splat(halfMask());
    for (int y = 0; y < SH - 1; y++)
        bilinearRow16(srcRow16(y), srcRow16(y + 1), m, dstRow16(2 * y), dstRow16(2 * y + 1));
    // the last row is only widened, and both its output rows are alike
    bilinearRow16(srcRow16(SH - 1), srcRow16(SH - 1), m, dstRow16(2 * SH - 2),
                  dstRow16(2 * SH - 1));
    std::memcpy(dstRow16(2 * SH - 1), dstRow16(2 * SH - 2), ROW16);
}

template <bool wide>
static inline void bilinearPixel24(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t *o0, uint8_t *o1) {
    void (*put)(uint8_t *, uint32_t) = wide ? put24Wide : put24;
    put(o0, a);
    put(o0 + 3, half24(a, b));
    put(o1, half24(a, c));
    put(o1 + 3, quad24(a, b, c, d));
}

static void bilinearRow24(const uint8_t *s, const uint8_t *n, uint8_t *o0, uint8_t *o1) {
    uint32_t a = get24(s), c = get24(n);
    for (int x = 0; x < SW - 2; x++) {
        uint32_t b = get24Wide(s + 3 * x + 3), d = get24Wide(n + 3 * x + 3);
        bilinearPixel24<true>(a, b, c, d, o0 + 6 * x, o1 + 6 * x);
        a = b;
        c = d;
    }
    // the last two pixels, where four bytes would reach past the row; in the last column the
    // plain averages of a pixel with itself repeat it, as the rule wants
    uint32_t b = get24(s + 3 * SW - 3), d = get24(n + 3 * SW - 3);
    bilinearPixel24<false>(a, b, c, d, o0 + ROW24 - 12, o1 + ROW24 - 12);
    bilinearPixel24<false>(b, b, d, d, o0 + ROW24 - 6, o1 + ROW24 - 6);
}

static void bilinear24() {
    for (int y = 0; y < SH - 1; y++)
        bilinearRow24(srcRow(y), srcRow(y + 1), dstRow(2 * y), dstRow(2 * y + 1));
    bilinearRow24(srcRow(SH - 1), srcRow(SH - 1), dstRow(2 * SH - 2), dstRow(2 * SH - 1));
    std::memcpy(dstRow(2 * SH - 1), dstRow(2 * SH - 2), ROW24);
}

// ---- Scale2X (EPX) and the anti-aliasing built on it
//
// A pixel's corners take a neighbour's colour where two edges meet there. The anti-aliasing
// softens that stair step: a corner that took a colour other than the centre's becomes the
// average of the two, so diagonals come out smooth. Both are one pass; the source rows above
// and below the picture are its own first and last rows.

// eight centres e with the pixels above (b), left (d), right (f) and below (h)
template <bool soften>
static inline void edgeStep(Px8 b, Px8 d, Px8 e, Px8 f, Px8 h, Px8 m, uint16_t *o0, uint16_t *o1) {
    Px8 edge = ~(same(b, h) | same(d, f));
    // flat stretches, most of a game picture, are plain doubling
    if (none(edge)) {
        storePairs(o0, e, e);
        storePairs(o1, e, e);
        return;
    }
    Px8 towardD = edge, towardF = edge, fromD = d, fromF = f;
    if (soften) {
        Px8 em = e & m;
        towardD &= ~same(d, e);
        towardF &= ~same(f, e);
        fromD = avg(d & m, em);
        fromF = avg(f & m, em);
    }
    storePairs(o0, pick(towardD & same(d, b), fromD, e), pick(towardF & same(b, f), fromF, e));
    storePairs(o1, pick(towardD & same(d, h), fromD, e), pick(towardF & same(h, f), fromF, e));
}

template <bool soften>
static void edgeRow16(const uint16_t *up, const uint16_t *mid, const uint16_t *down, Px8 m,
                      uint16_t *o0, uint16_t *o1) {
    Px8 e = load8(mid);
    edgeStep<soften>(load8(up), leftOfFirst(e), e, load8(mid + 1), load8(down), m, o0, o1);
    for (int x = 8; x < SW - 8; x += 8)
        edgeStep<soften>(load8(up + x), load8(mid + x - 1), load8(mid + x), load8(mid + x + 1),
                         load8(down + x), m, o0 + 2 * x, o1 + 2 * x);
    e = load8(mid + SW - 8);
    edgeStep<soften>(load8(up + SW - 8), load8(mid + SW - 9), e, rightOfLast(e),
                     load8(down + SW - 8), m, o0 + 2 * SW - 16, o1 + 2 * SW - 16);
}

template <bool soften>
static void edge16() {
    Px8 m = splat(halfMask());
    for (int y = 0; y < SH; y++)
        edgeRow16<soften>(srcRow16(y > 0 ? y - 1 : y), srcRow16(y),
                          srcRow16(y < SH - 1 ? y + 1 : y), m, dstRow16(2 * y),
                          dstRow16(2 * y + 1));
}

template <bool soften>
static inline uint32_t corner24(bool taken, uint32_t neighbour, uint32_t e) {
    if (!taken || neighbour == e) return e;
    return soften ? half24(neighbour, e) : neighbour;
}

template <bool soften, bool wide>
static inline void edgePixel24(uint32_t b, uint32_t d, uint32_t e, uint32_t f, uint32_t h, uint8_t *o0,
                               uint8_t *o1) {
    bool edge = b != h && d != f;
    void (*put)(uint8_t *, uint32_t) = wide ? put24Wide : put24;
    put(o0, corner24<soften>(edge && d == b, d, e));
    put(o0 + 3, corner24<soften>(edge && b == f, f, e));
    put(o1, corner24<soften>(edge && d == h, d, e));
    put(o1 + 3, corner24<soften>(edge && h == f, f, e));
}

template <bool soften>
static void edgeRow24(const uint8_t *up, const uint8_t *mid, const uint8_t *down, uint8_t *o0,
                      uint8_t *o1) {
    uint32_t d = get24(mid), e = d;
    for (int x = 0; x < SW - 2; x++) {
        uint32_t f = get24Wide(mid + 3 * x + 3);
        edgePixel24<soften, true>(get24Wide(up + 3 * x), d, e, f, get24Wide(down + 3 * x),
                                  o0 + 6 * x, o1 + 6 * x);
        d = e;
        e = f;
    }
    // the last two pixels, where four bytes would reach past the row
    uint32_t f = get24(mid + 3 * SW - 3);
    edgePixel24<soften, false>(get24(up + 3 * SW - 6), d, e, f, get24(down + 3 * SW - 6),
                               o0 + ROW24 - 12, o1 + ROW24 - 12);
    edgePixel24<soften, false>(get24(up + 3 * SW - 3), e, f, f, get24(down + 3 * SW - 3),
                               o0 + ROW24 - 6, o1 + ROW24 - 6);
}

template <bool soften>
static void edge24() {
    for (int y = 0; y < SH; y++)
        edgeRow24<soften>(srcRow(y > 0 ? y - 1 : y), srcRow(y), srcRow(y < SH - 1 ? y + 1 : y),
                          dstRow(2 * y), dstRow(2 * y + 1));
}

// ----

static void runScalerOf(void (*sixteen)(), void (*threeBytes)()) {
    if (!screen || !fscreen) return;
    if (screen->format->bytesPerPixel == 2)
        sixteen();
    else
        threeBytes();
}

void zoom2() { runScalerOf(zoom16, zoom24); }
void Scanline2x() { runScalerOf(scanline16, scanline24); }
void Bilinear2() { runScalerOf(bilinear16, bilinear24); }
void Scale2X() { runScalerOf(edge16<false>, edge24<false>); }
void antiAlias2() { runScalerOf(edge16<true>, edge24<true>); }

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
