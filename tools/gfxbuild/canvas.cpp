// Drawing primitives and the BMP codec of the asset builder.
#include "canvas.h"

#include <cstdio>
#include <cstdlib>

// The pixel count is computed in size_t after widening w, so the multiply cannot overflow int. The
// header's default fill is MAGENTA, which gives a fully transparent canvas.
Canvas makeCanvas(int w, int h, uint32_t fill) {
    Canvas c;
    c.w = w;
    c.h = h;
    c.px.assign(static_cast<size_t>(w) * h, fill);
    return c;
}

// Reads outside the grid return MAGENTA, so every routine that samples through getPixel treats the
// area beyond the edges as transparent.
uint32_t getPixel(const Canvas &c, int x, int y) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return MAGENTA;
    return c.px[static_cast<size_t>(y) * c.w + x];
}

// Writes outside the grid are dropped, so shapes may overhang the edges without being clipped
// first.
void putPixel(Canvas &c, int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
    c.px[static_cast<size_t>(y) * c.w + x] = rgb;
}

// Covers [x, x+w) by [y, y+h). A zero or negative w or h draws nothing, and putPixel clips any
// overhang.
void fillRect(Canvas &c, int x, int y, int w, int h, uint32_t rgb) {
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) putPixel(c, i, j, rgb);
}

// Each pixel of the bounding box is tested against the ellipse equation with the radii widened by
// half a pixel. For rx = ry = 2 the divisor is 6.25, so (2, 1) scores 0.64 + 0.16 = 0.8 and is
// filled, while the corner (2, 2) scores 1.28 and is left out.
void fillEllipse(Canvas &c, int cx, int cy, int rx, int ry, uint32_t rgb) {
    if (rx <= 0 || ry <= 0) return;
    // the +0.5 keeps small ellipses round instead of diamond-shaped
    for (int y = -ry; y <= ry; y++)
        for (int x = -rx; x <= rx; x++) {
            double fx = (x * x) / ((rx + 0.5) * (rx + 0.5));
            double fy = (y * y) / ((ry + 0.5) * (ry + 0.5));
            if (fx + fy <= 1.0) putPixel(c, cx + x, cy + y, rgb);
        }
}

// Integer line stepping with one error term for both axes, where dy is kept negative. Both
// endpoints are drawn: from (0, 0) to (3, 1) it plots (0, 0), (1, 0), (2, 1) and (3, 1).
void drawLine(Canvas &c, int x0, int y0, int x1, int y1, uint32_t rgb) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        putPixel(c, x0, y0, rgb);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Going through getPixel and putPixel clips the copy to dst, and MAGENTA pixels leave dst
// unchanged.
void stamp(Canvas &dst, const Canvas &src, int dx, int dy) {
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++) {
            uint32_t p = getPixel(src, x, y);
            if (p != MAGENTA) putPixel(dst, dx + x, dy + y, p);
        }
}

// Any part of the rectangle outside c comes out MAGENTA.
Canvas cropCanvas(const Canvas &c, int x, int y, int w, int h) {
    Canvas out = makeCanvas(w, h);
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) out.px[static_cast<size_t>(j) * w + i] = getPixel(c, x + i, y + j);
    return out;
}

Canvas mirrorCanvas(const Canvas &c) {
    Canvas out = makeCanvas(c.w, c.h);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) putPixel(out, c.w - 1 - x, y, getPixel(c, x, y));
    return out;
}

// Nearest-neighbour enlargement: every source pixel becomes a factor by factor block.
Canvas scaleCanvas(const Canvas &c, int factor) {
    Canvas out = makeCanvas(c.w * factor, c.h * factor);
    for (int y = 0; y < out.h; y++)
        for (int x = 0; x < out.w; x++) putPixel(out, x, y, getPixel(c, x / factor, y / factor));
    return out;
}

void outlineCanvas(Canvas &c, uint32_t rgb, bool diagonal) {
    // Neighbours are tested on this copy, so pixels outlined earlier in the pass do not count as
    // drawn. This keeps the outline one pixel thick.
    Canvas src = c;
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            if (getPixel(src, x, y) != MAGENTA) continue;
            bool touch = false;
            for (int dy = -1; dy <= 1 && !touch; dy++)
                for (int dx = -1; dx <= 1 && !touch; dx++) {
                    if (dx == 0 && dy == 0) continue;
                    if (!diagonal && dx != 0 && dy != 0) continue;
                    if (getPixel(src, x + dx, y + dy) != MAGENTA) touch = true;
                }
            if (touch) putPixel(c, x, y, rgb);
        }
}

// A canvas with no pixels counts as blank.
bool isBlank(const Canvas &c) {
    for (uint32_t p : c.px)
        if (p != MAGENTA) return false;
    return true;
}

// Blue, green and red are blended separately in integer percent, rounding down, and bits above red
// are dropped. With channels 200 and 100 and percentOfB 25, (200 * 75 + 100 * 25) / 100 gives 175.
uint32_t mixRGB(uint32_t a, uint32_t b, int percentOfB) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= static_cast<uint32_t>((ca * (100 - percentOfB) + cb * percentOfB) / 100) << shift;
    }
    return out;
}

static void putLE(std::vector<unsigned char> &out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back((v >> (8 * i)) & 0xFF);
}

// There is no bounds check here; readBMP confirms 54 bytes before reading header fields.
static uint32_t getLE(const std::vector<unsigned char> &in, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; i++) v |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    return v;
}

// 24-bit BI_RGB, bottom-up rows padded to 4 bytes: the form every BMP reader understands.
bool writeBMP(const std::string &path, const Canvas &c) {
    // Rows are padded to a multiple of 4 bytes. Width 5 needs 15 bytes, and (15 + 3) & ~3 gives
    // 16, so one zero byte follows each row.
    int rowBytes = (c.w * 3 + 3) & ~3;
    uint32_t imageBytes = static_cast<uint32_t>(rowBytes) * c.h;
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    // The 14-byte file header plus the 40-byte info header make 54 bytes, followed by the pixel
    // data.
    putLE(out, 54 + imageBytes, 4);
    putLE(out, 0, 4);
    putLE(out, 54, 4);
    putLE(out, 40, 4);
    putLE(out, c.w, 4);
    putLE(out, c.h, 4);
    putLE(out, 1, 2);
    putLE(out, 24, 2);
    putLE(out, 0, 4);  // BI_RGB
    putLE(out, imageBytes, 4);
    putLE(out, 2835, 4);
    putLE(out, 2835, 4);
    putLE(out, 0, 4);
    putLE(out, 0, 4);
    // Rows are written bottom row first to match the positive height, and each pixel is written as
    // blue, green, red.
    for (int y = c.h - 1; y >= 0; y--) {
        for (int x = 0; x < c.w; x++) {
            uint32_t p = getPixel(c, x, y);
            out.push_back(p & 0xFF);
            out.push_back((p >> 8) & 0xFF);
            out.push_back((p >> 16) & 0xFF);
        }
        for (int pad = c.w * 3; pad < rowBytes; pad++) out.push_back(0);
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // A failed close also makes the result false.
    return std::fclose(f) == 0 && ok;
}

// Reads back only what writeBMP writes; the build checks its own output with it.
bool readBMP(const std::string &path, Canvas &c) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> in;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) in.insert(in.end(), buf, buf + n);
    std::fclose(f);
    if (in.size() < 54 || in[0] != 'B' || in[1] != 'M') return false;
    // Pixel data is located through the stored offset rather than assumed to start at 54.
    uint32_t offset = getLE(in, 10, 4);
    int w = static_cast<int32_t>(getLE(in, 18, 4));
    int h = static_cast<int32_t>(getLE(in, 22, 4));
    // Only uncompressed 24-bit images with positive width and height pass, so files with a
    // negative (top-down) height are refused.
    if (getLE(in, 28, 2) != 24 || getLE(in, 30, 4) != 0 || w <= 0 || h <= 0) return false;
    int rowBytes = (w * 3 + 3) & ~3;
    // The whole pixel block must be present before any row is read.
    if (in.size() < offset + static_cast<size_t>(rowBytes) * h) return false;
    c = makeCanvas(w, h);
    for (int y = 0; y < h; y++) {
        // File row 0 holds the bottom canvas row, hence h - 1 - y.
        size_t row = offset + static_cast<size_t>(h - 1 - y) * rowBytes;
        for (int x = 0; x < w; x++) {
            size_t p = row + x * 3;
            putPixel(c, x, y, in[p] | (in[p + 1] << 8) | (in[p + 2] << 16));
        }
    }
    return true;
}

// Each string is a 3 by 5 glyph read row by row, three characters per row, with '1' for ink. The
// index is the digit.
static const char *const DIGITS[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                       "101101111001001", "111100111001111", "111100111101111", "111001001010010",
                                       "111101111101111", "111101111001111"};

// Digits advance 4 pixels, 3 of glyph and 1 of gap. The returned width leaves off the trailing
// gap, so 42 gives 7.
int drawDigits(Canvas &c, int x, int y, int number, uint32_t rgb) {
    std::string text = std::to_string(number);
    for (size_t i = 0; i < text.size(); i++) {
        const char *d = DIGITS[text[i] - '0'];
        for (int k = 0; k < 15; k++)
            if (d[k] == '1') putPixel(c, x + static_cast<int>(i) * 4 + k % 3, y + k / 3, rgb);
    }
    return static_cast<int>(text.size()) * 4 - 1;
}
