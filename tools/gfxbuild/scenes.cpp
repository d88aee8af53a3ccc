// The parallax background and the sky and cloud painting it shares with the story pages.
#include <cmath>

#include "pictures.h"
#include "portmath.h"
#include "sources.h"
#include "story.h"

static const double TAU = 6.283185307179586;

// A height line that repeats every `period` pixels: a sum of sines of whole multiples of it.
static int ridge(int x, int period, double base, double a1, int k1, double a2, int k2, double phase) {
    double t = TAU * x / period;
    return static_cast<int>(base + a1 * portableSin(k1 * t + phase) + a2 * portableSin(k2 * t + phase * 2.1));
}

// Fills the canvas with a soft sky: horizontal bands, ordered dither between them.
void paintSky(Canvas &c, int height, uint32_t top, uint32_t bottom) {
    static const int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int BANDS = 6;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < c.w; x++) {
            int level = y * BANDS * 16 / height;
            int band = level / 16;
            if (level % 16 > BAYER[y % 4][x % 4]) band++;
            putPixel(c, x, y, mixRGB(top, bottom, band * 100 / BANDS));
        }
}

void paintCloud(Canvas &c, int cx, int cy, int size, uint32_t light, uint32_t shade, bool wrap) {
    for (int copy = wrap ? -1 : 0; copy <= (wrap ? 1 : 0); copy++) {
        int x = cx + copy * c.w;
        fillEllipse(c, x, cy + 2, size * 2, size / 2 + 1, shade);
        fillEllipse(c, x - size, cy, size, size * 2 / 3, light);
        fillEllipse(c, x + size / 2, cy - size / 3, size, size, light);
        fillEllipse(c, x + size * 3 / 2, cy + 1, size * 2 / 3, size / 2, light);
        fillRect(c, x - size * 2, cy + size / 2 + 1, size * 4, 1, shade);
    }
}

Canvas buildBack(const std::string &assets) {
    (void)assets;
    const int W = 640, H = 192;
    Canvas c = makeCanvas(W, H);
    uint32_t skyTop = col('I'), skyLow = mixRGB(col('J'), col('U'), 60);
    paintSky(c, H, skyTop, skyLow);
    paintCloud(c, 80, 30, 9, col('W'), col('U'), true);
    paintCloud(c, 300, 52, 6, col('W'), col('U'), true);
    paintCloud(c, 470, 22, 11, col('W'), col('U'), true);
    paintCloud(c, 600, 64, 5, col('W'), col('U'), true);
    // far mountains, then two rows of hills, each paler the further away it is
    uint32_t haze = mixRGB(col('J'), col('U'), 30);
    uint32_t far = mixRGB(col('v'), haze, 55), farSnow = mixRGB(col('W'), haze, 20);
    uint32_t mid = mixRGB(col('l'), haze, 55), midLight = mixRGB(col('m'), haze, 50);
    uint32_t nearHill = mixRGB(col('c'), haze, 45), nearLight = mixRGB(col('d'), haze, 45);
    for (int x = 0; x < W; x++) {
        int peak = ridge(x, W, 104, 18, 3, 9, 7, 0.4);
        peak -= static_cast<int>(std::abs(portableSin(TAU * x / W * 5)) * 14);
        bool snowy = peak < 92;  // only the high tops keep snow
        for (int y = peak; y < H; y++) putPixel(c, x, y, snowy && y < 94 + (x % 3 == 0) ? farSnow : far);
        int hill = ridge(x, W, 132, 10, 2, 6, 5, 1.3);
        for (int y = hill; y < H; y++) putPixel(c, x, y, y < hill + 2 ? midLight : mid);
        int front = ridge(x, W, 158, 8, 4, 4, 9, 2.2);
        for (int y = front; y < H; y++) putPixel(c, x, y, y < front + 2 ? nearLight : nearHill);
    }
    return c;
}
