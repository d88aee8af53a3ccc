// The game's own blitter and BMP reader. Every picture used to pass through SDL 1.2, and the
// pixel values below are the ones SDL 1.2.15 gave for the same blits and files: clipping at
// each edge, colour keys, the half-transparent overlay, conversion between 16 and 24 bits, BMP
// files of every depth the game reads, and damaged headers refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "gfx/bmp.h"
#include "gfx/surface.h"
#include "bmp_fixture.h"

namespace {

// SRC_W and SRC_H size the numbered source and DST_W and DST_H every target; PAD_BYTE fills each
// byte around a target, so any stray write changes it.
enum { SRC_W = 4, SRC_H = 3, DST_W = 7, DST_H = 5, PAD_BYTE = 0xEE };

// One blit path under test: a pixel format, and whether the source's colour key is switched on.
struct Way {
    const char *name;
    const PixelFormat *format;
    bool keyed;
};

// the plain row copy, the 16-bit keyed copy and the pixel-by-pixel blit in each depth
const Way WAYS[] = {{"16-bit", &FORMAT_RGB565, false},
                    {"16-bit keyed", &FORMAT_RGB565, true},
                    {"24-bit", &FORMAT_RGB888, false},
                    {"24-bit keyed", &FORMAT_RGB888, true}};

// The key is magenta mapped into the way's own format, so it can sit in the source as a pixel and
// be compared directly with getPixel values in either depth.
uint32_t keyOf(const PixelFormat *f) { return mapRGB(f, 255, 0, 255); }
// A background in the target's depth that differs from every numbered source value (0x1000 to
// 0x1023) and from the key, so a drawn pixel can be told from an untouched one.
uint32_t backgroundOf(const PixelFormat *f) { return f->bytesPerPixel == 2 ? 0x0F0Fu : 0x0F0F0Fu; }

// every source pixel names its place; pixel (1, 1) is the key colour
Surface *numberedSource(const Way &way) {
    Surface *s = createSurface(SRC_W, SRC_H, way.format);
    for (int y = 0; y < SRC_H; y++)
        for (int x = 0; x < SRC_W; x++) putPixel(s, x, y, 0x1000u + static_cast<uint32_t>(16 * y + x));
    // Pixel (1, 1) would have been 0x1011; overwriting it gives the keyed ways exactly one pixel
    // that must be skipped.
    putPixel(s, 1, 1, keyOf(way.format));
    s->keyed = way.keyed;
    // The key colour is stored even for unkeyed ways, so they must draw the magenta pixel like any
    // other and only the keyed flag decides.
    s->colorkey = keyOf(way.format);
    return s;
}

// A target over a buffer of its own: its rows end in padding bytes (7 pixels: 14 of 16, 21 of
// 24 bytes) and guard rows lie above and below it; no blit or fill may touch any of them.
struct Target {
    // Rows of PAD_BYTE above and below the surface, which catch writes whose row index runs out of
    // range.
    enum { GUARD_ROWS = 2 };
    std::vector<uint8_t> bytes;
    Surface surface;
    explicit Target(const PixelFormat *f) {
        // The pitch rounds the row's bytes up to a multiple of four, which leaves padding at the
        // end of each row in both depths.
        int pitch = (DST_W * f->bytesPerPixel + 3) & ~3;
        // The whole buffer starts as PAD_BYTE, guard rows included; the surface's pixels begin
        // GUARD_ROWS rows in.
        bytes.assign(static_cast<size_t>(pitch) * (DST_H + 2 * GUARD_ROWS), PAD_BYTE);
        surface = {DST_W, DST_H, pitch, bytes.data() + GUARD_ROWS * pitch, f, 0, 0, 255};
        // Painting the background first gives expectedAt a known value for undrawn pixels and
        // leaves only the padding and guard bytes at PAD_BYTE.
        fillSurface(&surface, 0, 0, DST_W, DST_H, backgroundOf(f));
    }
    bool untouchedOutside() const {
        int pitch = surface.pitch, rowBytes = DST_W * surface.format->bytesPerPixel;
        for (size_t i = 0; i < bytes.size(); i++) {
            // Byte i is mapped to a surface row, which is negative in the upper guard rows and
            // DST_H or more in the lower ones, and to its byte column within the pitch.
            int row = static_cast<int>(i / pitch) - GUARD_ROWS, col = static_cast<int>(i % pitch);
            // Only bytes of a real row that lie below rowBytes belong to pixels; every other byte
            // must still hold PAD_BYTE.
            bool inside = row >= 0 && row < DST_H && col < rowBytes;
            if (!inside && bytes[i] != PAD_BYTE) return false;
        }
        return true;
    }
};

// One blit case: the source rectangle (sx, sy, w, h) and the target point (dx, dy) where its
// corner lands.
struct Clip {
    const char *what;
    int sx, sy, w, h, dx, dy;
    int drawn;  // target pixels that change without a key
};

// Each drawn count is the overlap of rectangle, source and target. Clipping the rectangle at the
// source moves the drawn place too: a rectangle at (-1, -1) blitted to (0, 0) has only source
// pixels 0..1 by 0..1, and they land on target 1..2 by 1..2, four pixels. Over the top left
// corner, (-3, -1) leaves one column and two rows: 2.
const Clip CLIPS[] = {
    {"inside", 0, 0, 4, 3, 1, 1, 12},
    {"over the left edge", 0, 0, 4, 3, -2, 1, 6},
    {"over the right edge", 0, 0, 4, 3, 5, 1, 6},
    {"over the top edge", 0, 0, 4, 3, 1, -2, 4},
    {"over the bottom edge", 0, 0, 4, 3, 1, 3, 8},
    {"over the top left corner", 0, 0, 4, 3, -3, -1, 2},
    {"over the bottom right corner", 0, 0, 4, 3, 6, 4, 1},
    {"a part of the source", 1, 1, 2, 2, 0, 0, 4},
    {"a rectangle past the source's right and bottom", 2, 1, 5, 5, 0, 0, 4},
    {"a rectangle before the source's left and top", -1, -1, 3, 3, 0, 0, 4},
    {"a rectangle before the source, over the target's left edge", -1, 0, 4, 3, -2, 0, 6},
    {"wholly left", 0, 0, 4, 3, -4, 0, 0},
    {"wholly right", 0, 0, 4, 3, 7, 0, 0},
    {"wholly above", 0, 0, 4, 3, 0, -3, 0},
    {"wholly below", 0, 0, 4, 3, 0, 5, 0},
    {"an empty rectangle", 0, 0, 0, 3, 0, 0, 0},
    {"a negative width", 0, 0, -2, 3, 0, 0, 0},
    {"a rectangle wholly outside the source", 4, 0, 2, 2, 0, 0, 0},
};

// The pixel (x, y) of the target shows after the blit: the source pixel it lies over when that
// is inside both the rectangle and the source, unless it is the key; else the background.
uint32_t expectedAt(const Clip &c, const Way &way, const Surface *src, int x, int y) {
    // Target (x, y) is mapped back through the offset that puts (c.sx, c.sy) at (c.dx, c.dy). In
    // the top edge case, target (1, 0) reads source (0, 2).
    int sx = x - c.dx + c.sx, sy = y - c.dy + c.sy;
    bool inRect = sx >= c.sx && sx < c.sx + c.w && sy >= c.sy && sy < c.sy + c.h;
    bool inSource = sx >= 0 && sx < SRC_W && sy >= 0 && sy < SRC_H;
    // A pixel outside the rectangle or outside the source was never drawn, so it keeps the
    // background.
    if (!inRect || !inSource) return backgroundOf(way.format);
    uint32_t v = getPixel(src, sx, sy);
    // Only keyed ways skip the key; unkeyed ways show magenta at source (1, 1).
    return way.keyed && v == src->colorkey ? backgroundOf(way.format) : v;
}

TEST(Blit, ClipsAtEveryEdgeOfSourceAndTarget) {
    for (const Way &way : WAYS)
        for (const Clip &c : CLIPS) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.what);
            Surface *src = numberedSource(way);
            Target target(way.format);
            Surface *dst = &target.surface;
            // Source and target share one format here; conversion between depths is checked in its
            // own test.
            blitRect(src, c.sx, c.sy, c.w, c.h, dst, c.dx, c.dy);
            int changed = 0;
            for (int y = 0; y < DST_H; y++)
                for (int x = 0; x < DST_W; x++) {
                    EXPECT_EQ(getPixel(dst, x, y), expectedAt(c, way, src, x, y)) << x << "," << y;
                    // Counting pixels that differ from the background checks the size of the drawn
                    // area apart from the per-pixel comparison.
                    changed += getPixel(dst, x, y) != backgroundOf(way.format);
                }
            // With a key, the magenta pixel stays background when it falls inside the drawn area,
            // which lowers the count by one; so the total is compared only for unkeyed ways.
            if (!way.keyed) {
                EXPECT_EQ(changed, c.drawn);
            }
            // Row padding and guard rows must survive every case, the wholly outside and empty
            // ones included.
            EXPECT_TRUE(target.untouchedOutside());
            // The target's pixels live in its vector, so only the created source is freed.
            freeSurface(src);
        }
}

TEST(Blit, FillsClippedToTheSurface) {
    struct Fill {
        const char *what;
        int x, y, w, h, filled;
    };
    // Each count is the fill rectangle cut to the 7 by 5 surface: (-1, 0, 2, 1) keeps one pixel,
    // (-9, -9, 99, 99) keeps all 35, and a negative width keeps none.
    const Fill fills[] = {{"inside", 1, 1, 2, 2, 4},          {"over the left edge", -1, 0, 2, 1, 1},
                          {"over the right edge", 6, 0, 5, 1, 1}, {"over the top edge", 0, -4, 1, 5, 1},
                          {"over the bottom edge", 0, 4, 1, 9, 1}, {"all and more", -9, -9, 99, 99, 35},
                          {"wholly outside", 7, 0, 3, 3, 0},        {"a negative size", 3, 3, -1, 2, 0}};
    // 0x1234 is a valid pixel in both depths and differs from each background, so filled pixels
    // are counted exactly.
    for (const PixelFormat *f : {&FORMAT_RGB565, &FORMAT_RGB888})
        for (const Fill &c : fills) {
            SCOPED_TRACE(std::to_string(f->bitsPerPixel) + " bits, " + c.what);
            Target target(f);
            Surface *dst = &target.surface;
            fillSurface(dst, c.x, c.y, c.w, c.h, 0x1234);
            int filled = 0;
            for (int y = 0; y < DST_H; y++)
                for (int x = 0; x < DST_W; x++) filled += getPixel(dst, x, y) == 0x1234;
            EXPECT_EQ(filled, c.filled);
            EXPECT_TRUE(target.untouchedOutside());
        }
}

// One half-transparent case: the source pixel, the target pixel beneath it and the pixel expected
// after the blit.
struct Blend {
    uint32_t src, dst, out;
};

// The black overlay of the menus and every other half-transparent blit: 16-bit pixels halve
// each channel and keep the lowest bit only where both had it; 24-bit channels blend rounding
// the difference up.
TEST(Blit, HalfTransparentPicturesBlendAsBefore) {
    // Traced for 0x1234 over 0xABCD: red 2 and 21 halve to 1 + 10 = 11, green 17 and 30 to 8 + 15
    // = 23, and blue 20 and 13 to 10 + 6 = 16. No channel has its low bit set in both, so the
    // result is 0x5AF0.
    const Blend blends16[] = {{0x0000, 0xFFFF, 0x7BEF}, {0x0000, 0x0821, 0x0000}, {0xFFFF, 0x0000, 0x7BEF},
                              {0xFFFF, 0xFFFF, 0xFFFF}, {0xF800, 0x07FF, 0x7BEF}, {0x0821, 0x0821, 0x0821},
                              {0x1234, 0xABCD, 0x5AF0}};
    // Each channel here comes to (src + dst + 1) / 2: 0x00 over 0xFF gives 0x80, 0x00 over 0x03
    // gives 0x02, and 0x12 over 0xFE gives 0x88.
    const Blend blends24[] = {{0x000000, 0xFF0103, 0x800102}, {0x000000, 0x028000, 0x014000},
                              {0xFF0000, 0x0000FF, 0x800080}, {0xC86400, 0x64C8FF, 0x969680},
                              {0x123456, 0xFEDCBA, 0x888888}, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}};
    struct Depth {
        const PixelFormat *format;
        const Blend *blends;
        size_t count;
    };
    const Depth depths[] = {{&FORMAT_RGB565, blends16, sizeof blends16 / sizeof *blends16},
                            {&FORMAT_RGB888, blends24, sizeof blends24 / sizeof *blends24}};
    for (const Depth &d : depths)
        for (size_t i = 0; i < d.count; i++) {
            const Blend &b = d.blends[i];
            // Two source pixels cover both the first pixel of a row and a following one. The
            // target is one pixel wider, so its pixel 0 shows whether anything was written left of
            // the blit.
            Surface *src = createSurface(2, 1, d.format), *dst = createSurface(3, 1, d.format);
            putPixel(src, 0, 0, b.src);
            putPixel(src, 1, 0, b.src);
            putPixel(dst, 1, 0, b.dst);
            putPixel(dst, 2, 0, b.dst);
            // Alpha 128 is the half-transparent case the expected values describe; no key is set.
            src->alpha = 128;
            blitRect(src, 0, 0, 2, 1, dst, 1, 0);
            EXPECT_EQ(getPixel(dst, 1, 0), b.out) << std::hex << b.src << " over " << b.dst;
            EXPECT_EQ(getPixel(dst, 2, 0), b.out) << std::hex << b.src << " over " << b.dst;
            // The test expects a freshly created surface to read 0 where nothing was drawn.
            EXPECT_EQ(getPixel(dst, 0, 0), 0u) << "left of the picture";
            freeSurface(src);
            freeSurface(dst);
        }
}

// Between 16 and 24 bits each channel is shifted, never stretched: 16-bit white is not 24-bit
// white, and 24-bit values lose their low bits. A key is tested on the source's own pixels.
TEST(Blit, ConvertsBetweenSixteenAndTwentyFourBits) {
    struct Conversion {
        const PixelFormat *from, *to;
        uint32_t in, out;
    };
    // Traced both ways: 16-bit 0xFFFF shifts to red 31 << 3 = 0xF8 and green 63 << 2 = 0xFC,
    // giving 0xF8FCF8. 24-bit 0x123456 loses its low bits to red 2, green 13 and blue 10, giving
    // 0x11AA.
    const Conversion conversions[] = {
        {&FORMAT_RGB565, &FORMAT_RGB888, 0xFFFF, 0xF8FCF8},   {&FORMAT_RGB565, &FORMAT_RGB888, 0xF800, 0xF80000},
        {&FORMAT_RGB565, &FORMAT_RGB888, 0x07E0, 0x00FC00},   {&FORMAT_RGB565, &FORMAT_RGB888, 0x001F, 0x0000F8},
        {&FORMAT_RGB565, &FORMAT_RGB888, 0x0821, 0x080408},   {&FORMAT_RGB565, &FORMAT_RGB888, 0x1234, 0x1044A0},
        {&FORMAT_RGB888, &FORMAT_RGB565, 0xFFFFFF, 0xFFFF},   {&FORMAT_RGB888, &FORMAT_RGB565, 0x123456, 0x11AA},
        {&FORMAT_RGB888, &FORMAT_RGB565, 0x070307, 0x0000},   {&FORMAT_RGB888, &FORMAT_RGB565, 0x080408, 0x0821},
        {&FORMAT_RGB888, &FORMAT_RGB565, 0xF8FCF8, 0xFFFF},
    };
    for (const Conversion &c : conversions) {
        Surface *src = createSurface(2, 1, c.from), *dst = createSurface(2, 1, c.to);
        putPixel(src, 0, 0, c.in);
        putPixel(src, 1, 0, keyOf(c.from));
        src->keyed = 1;
        src->colorkey = keyOf(c.from);
        // 0x0101 is a valid pixel in both depths, so the target pixel under the skipped key can be
        // recognised afterwards.
        fillSurface(dst, 0, 0, 2, 1, 0x0101);
        blitRect(src, 0, 0, 2, 1, dst, 0, 0);
        EXPECT_EQ(getPixel(dst, 0, 0), c.out) << std::hex << c.in << " from " << std::dec << c.from->bitsPerPixel;
        EXPECT_EQ(getPixel(dst, 1, 0), 0x0101u) << "the key is not drawn";
        freeSurface(src);
        freeSurface(dst);
    }
}

TEST(Blit, ReadsPixelsBackStretchedToFullChannels) {
    struct Read {
        const PixelFormat *format;
        uint32_t pixel;
        uint8_t r, g, b;
    };
    // 0x8410 holds red 16 and green 32. The expected 132 and 130 repeat a channel's high bits in
    // its low bits: 16 << 3 | 16 >> 2 and 32 << 2 | 32 >> 4. For 0x0821 the repeated bits are
    // zero, so it reads 8, 4, 8.
    const Read reads[] = {{&FORMAT_RGB565, 0xFFFF, 255, 255, 255}, {&FORMAT_RGB565, 0x8410, 132, 130, 132},
                          {&FORMAT_RGB565, 0x0821, 8, 4, 8},       {&FORMAT_RGB888, 0x123456, 0x12, 0x34, 0x56}};
    for (const Read &c : reads) {
        uint8_t r, g, b;
        getRGB(c.pixel, c.format, &r, &g, &b);
        EXPECT_EQ(r, c.r) << std::hex << c.pixel;
        EXPECT_EQ(g, c.g) << std::hex << c.pixel;
        EXPECT_EQ(b, c.b) << std::hex << c.pixel;
    }
}

// ---- BMP files

struct BmpCase {
    const char *what;
    // The depth, row order, masks and palette that makeBmp writes.
    BmpLayout layout;
    std::vector<uint32_t> stored;  // 3 x 2 pixels as the file stores them
    std::vector<uint32_t> rgb;     // as the game reads them
};

const std::vector<uint32_t> PALETTE = {0x102030, 0xFF00FF, 0x405060};
const std::vector<uint32_t> MASKS_565 = {0xF800, 0x07E0, 0x001F};
const std::vector<uint32_t> MASKS_BGR = {0x0000FF, 0x00FF00, 0xFF0000};

const std::vector<uint32_t> STORED_8 = {0, 1, 2, 1, 0, 2}, RGB_8 = {0x102030, 0xFF00FF, 0x405060,
                                                                   0xFF00FF, 0x102030, 0x405060};
// 5-5-5 channels are shifted by three without stretching: 0x4210 holds 16 in each channel and
// reads as 0x808080.
const std::vector<uint32_t> STORED_555 = {0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x0001, 0x4210},
                            RGB_555 = {0xF8F8F8, 0xF80000, 0x00F800, 0x0000F8, 0x000008, 0x808080};
const std::vector<uint32_t> STORED_565 = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0821, 0x1234},
                            RGB_565 = {0xF8FCF8, 0xF80000, 0x00FC00, 0x0000F8, 0x080408, 0x1044A0};
const std::vector<uint32_t> RGB_FULL = {0x123456, 0xFF00FF, 0x000000, 0xFFFFFF, 0x010203, 0xABCDEF};
// the top byte of a 32-bit pixel is not the picture's
const std::vector<uint32_t> STORED_32 = {0xAA123456, 0x00FF00FF, 0, 0xFFFFFFFF, 0x010203, 0xABCDEF};
// With the blue-green-red masks the low byte is red, so 0x563412 reads as 0x123456, the same
// RGB_FULL as in the plain 32-bit case.
const std::vector<uint32_t> STORED_32_BGR = {0x563412, 0xFF00FF, 0, 0xFFFFFF, 0x030201, 0xEFCDAB};

std::vector<BmpCase> bmpCases() {
    std::vector<BmpCase> cases;
    // Both row orders share one expected list with the top row first, so a decoded picture must
    // not show which order its file used.
    for (bool topDown : {false, true}) {
        std::vector<BmpCase> kinds = {
            {"8 bits", {8, topDown, {}, PALETTE}, STORED_8, RGB_8},
            {"16 bits 5-5-5", {16, topDown}, STORED_555, RGB_555},
            {"16 bits, 5-6-5 bit fields", {16, topDown, MASKS_565}, STORED_565, RGB_565},
            {"24 bits", {24, topDown}, RGB_FULL, RGB_FULL},
            {"32 bits", {32, topDown}, STORED_32, RGB_FULL},
            {"32 bits, blue-green-red bit fields", {32, topDown, MASKS_BGR}, STORED_32_BGR, RGB_FULL},
        };
        cases.insert(cases.end(), kinds.begin(), kinds.end());
    }
    return cases;
}

TEST(Bmp, ReadsEveryDepthBottomUpAndTopDown) {
    for (const BmpCase &c : bmpCases()) {
        SCOPED_TRACE(std::string(c.what) + (c.layout.topDown ? ", top-down" : ", bottom-up"));
        std::vector<unsigned char> bytes = makeBmp(c.layout, 3, 2, c.stored);
        Bitmap bmp;
        const char *why = "";
        ASSERT_EQ(decodeBmp(bytes.data(), static_cast<int32_t>(bytes.size()), &bmp, &why), 0) << why;
        EXPECT_EQ(bmp.w, 3);
        EXPECT_EQ(bmp.h, 2);
        EXPECT_EQ(bmp.bitsPerPixel, c.layout.bits);
        // The ASSERT ends this case before the loop could index past a shorter rgb list.
        ASSERT_EQ(bmp.rgb.size(), c.rgb.size());
        for (size_t i = 0; i < c.rgb.size(); i++) EXPECT_EQ(bmp.rgb[i], c.rgb[i]) << "pixel " << i;
    }
}

// A key names the colour the picture's own channels make of it, read back as the screen reads
// them; a paletted picture's key is its first matching entry, else entry 0.
TEST(Bmp, KeyColoursAreThePicturesOwn) {
    struct Key {
        const char *what;
        BmpLayout layout;
        std::vector<uint32_t> stored;
        int r, g, b;
        uint32_t colour;
    };
    // Traced for 5-5-5: 100 keeps 12 in five bits, which reads back as 12 << 3 | 12 >> 2 = 99,
    // giving 0x636363. In 5-6-5, green keeps 25 in six bits, and 25 << 2 | 25 >> 4 = 101 gives
    // 0x636563. 255 comes back as 255, so magenta stays 0xFF00FF.
    const Key keys[] = {
        {"5-5-5", {16}, STORED_555, 100, 100, 100, 0x636363},
        {"5-5-5, magenta", {16}, STORED_555, 255, 0, 255, 0xFF00FF},
        {"5-6-5", {16, false, MASKS_565}, STORED_565, 100, 100, 100, 0x636563},
        {"24 bits", {24}, RGB_FULL, 100, 100, 100, 0x646464},
        {"palette, a matching entry", {8, false, {}, PALETTE}, STORED_8, 0x40, 0x50, 0x60, 0x405060},
        {"palette, no matching entry", {8, false, {}, PALETTE}, STORED_8, 1, 2, 3, 0x102030},
        {"palette, black it does not hold", {8, false, {}, PALETTE}, STORED_8, 0, 0, 0, 0x102030},
    };
    for (const Key &k : keys) {
        std::vector<unsigned char> bytes = makeBmp(k.layout, 3, 2, k.stored);
        Bitmap bmp;
        const char *why = "";
        ASSERT_EQ(decodeBmp(bytes.data(), static_cast<int32_t>(bytes.size()), &bmp, &why), 0) << why;
        EXPECT_EQ(bitmapKeyColour(&bmp, k.r, k.g, k.b), k.colour) << k.what;
    }
}

TEST(Bmp, PaletteIndicesPastTheGivenEntriesShowBlack) {
    // Index 3 is one past the three palette entries and 255 is the highest value a byte holds;
    // both must decode to 0, while the valid index 2 at position 3 still reads its entry.
    std::vector<unsigned char> bytes = makeBmp({8, false, {}, PALETTE}, 3, 2, {0, 3, 255, 2, 1, 0});
    Bitmap bmp;
    const char *why = "";
    ASSERT_EQ(decodeBmp(bytes.data(), static_cast<int32_t>(bytes.size()), &bmp, &why), 0) << why;
    EXPECT_EQ(bmp.rgb[1], 0u);
    EXPECT_EQ(bmp.rgb[2], 0u);
    EXPECT_EQ(bmp.rgb[3], 0x405060u);
}

// One refusal: a valid 3 by 2 file of depth bits, changed in one place.
struct Damage {
    const char *what;
    int bits;               // of the picture damaged
    size_t at;              // byte changed, or the new size when cut
    uint32_t value;
    int width;              // bytes written; 0: the file is cut to `at` bytes
};

// Byte offsets of the standard BMP header fields that the cases overwrite: a 14-byte file header,
// then the 40-byte info header, whose first field is its own size.
enum { OFFSET = 10, INFO_SIZE = 14, WIDTH = 18, HEIGHT = 22, BITS = 28, COMPRESSION = 30, COLOURS = 46 };

TEST(Bmp, DamagedHeadersAreRefused) {
    // Each cut falls inside the part it names. 14 + 40 + 8 leaves two of three 4-byte palette
    // entries, or two of three 4-byte masks. 24-bit rows of 3 pixels take 9 bytes padded to 12, so
    // two rows end at 14 + 40 + 24, and one byte less drops the last pixel byte. Height 4096 is
    // one below the refused 4097, so its case turns on the file being too short for 4096 rows.
    const Damage damages[] = {
        {"not BM", 24, 1, 'X', 1},
        {"cut inside the file header", 24, 20, 0, 0},
        {"cut inside the info header", 24, 40, 0, 0},
        {"an unknown header size", 24, INFO_SIZE, 20, 4},
        {"width 0", 24, WIDTH, 0, 4},
        {"width 4097", 24, WIDTH, 4097, 4},
        {"width -3", 24, WIDTH, static_cast<uint32_t>(-3), 4},
        {"height 0", 24, HEIGHT, 0, 4},
        {"height 4097", 24, HEIGHT, 4097, 4},
        {"height -4097", 24, HEIGHT, static_cast<uint32_t>(-4097), 4},
        {"height -2^31", 24, HEIGHT, 0x80000000u, 4},
        {"1 bit a pixel", 24, BITS, 1, 2},
        {"4 bits a pixel", 8, BITS, 4, 2},
        {"15 bits a pixel", 16, BITS, 15, 2},
        {"3585 bits a pixel", 24, BITS, 3585, 2},
        {"run-length 8", 8, COMPRESSION, 1, 4},
        {"run-length 4", 8, COMPRESSION, 2, 4},
        {"bit fields on 24 bits", 24, COMPRESSION, 3, 4},
        {"JPEG inside", 24, COMPRESSION, 4, 4},
        {"257 palette entries", 8, COLOURS, 257, 4},
        {"2^32 - 1 palette entries", 8, COLOURS, 0xFFFFFFFFu, 4},
        {"the palette cut short", 8, 14 + 40 + 8, 0, 0},
        {"bit fields cut short", 16, 14 + 40 + 8, 0, 0},
        {"pixels past the end", 24, OFFSET, 0x10000, 4},
        {"pixel offset 2^32 - 1", 24, OFFSET, 0xFFFFFFFFu, 4},
        {"the last pixel byte missing", 24, 14 + 40 + 2 * 12 - 1, 0, 0},
        {"4096 rows in a small file", 24, HEIGHT, 4096, 4},
    };
    for (const Damage &d : damages) {
        // Apart from the damage the file is valid for its depth: 8 bits get the palette and 16
        // bits the 5-6-5 masks, so only the named change can make decoding fail.
        BmpLayout layout = {d.bits};
        if (d.bits == 8) layout.palette = PALETTE;
        if (d.bits == 16) layout.masks = MASKS_565;
        // All six pixels are 1, a valid palette index and a valid pixel in every depth.
        std::vector<unsigned char> bytes = makeBmp(layout, 3, 2, std::vector<uint32_t>(6, 1));
        if (d.width)
            putLE(&bytes, d.at, d.value, d.width);
        else
            bytes.resize(d.at);
        Bitmap bmp;
        // why starts null, so the checks below prove that decodeBmp sets a non-empty reason for
        // each refusal.
        const char *why = nullptr;
        EXPECT_EQ(decodeBmp(bytes.data(), static_cast<int32_t>(bytes.size()), &bmp, &why), -1) << d.what;
        ASSERT_NE(why, nullptr) << d.what;
        EXPECT_STRNE(why, "") << d.what;
    }
}

TEST(Bmp, FilesWrittenByTheGameReadBack) {
    // mkstemp replaces the XXXXXX with a unique name and creates the file; the descriptor is
    // closed at once and the path is reopened by name with fopen.
    char tmpl[] = "/tmp/glumpbmpXXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    const uint32_t rgb[] = {0x123456, 0xFF00FF, 0x000000, 0xFFFFFF, 0x010203, 0xABCDEF};
    // The game's own 3 by 2 output must load as 24 bits with the same colours in the same order.
    std::vector<unsigned char> bytes = encodeBmp(rgb, 3, 2);
    FILE *f = std::fopen(tmpl, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    Bitmap bmp;
    const char *why = "";
    ASSERT_EQ(loadBmpFile(tmpl, &bmp, &why), 0) << why;
    EXPECT_EQ(bmp.bitsPerPixel, 24);
    EXPECT_EQ(bmp.rgb, std::vector<uint32_t>(rgb, rgb + 6));
    // Once the file is removed the path no longer exists. why is reset to null first, so a reason
    // left over from the successful load cannot satisfy the check that the failed load gives one.
    std::remove(tmpl);
    why = nullptr;
    EXPECT_EQ(loadBmpFile(tmpl, &bmp, &why), -1);
    ASSERT_NE(why, nullptr);
}

}  // namespace
