// Frames made in code from other frames: the mirrored walks, the flashing, crumbling and breaking
// blocks, the hero's deaths, the bat falling apart, the explosion and the mine's blinking lamp.
#include <cmath>
#include <cstring>

#include "pictures.h"
#include "sources.h"
#include "tiles.h"

// Swaps palette keys: "ab cd" turns a into b and c into d.
static Canvas recolour(const Canvas &src, const char *pairs) {
    Canvas out = src;
    for (const char *p = pairs; p[0] && p[1]; p += (p[2] == ' ') ? 3 : 2) {
        uint32_t from = col(p[0]), to = col(p[1]);
        for (uint32_t &px : out.px)
            if (px == from) px = to | 0x1000000;  // marked, so a later pair cannot catch it again
        if (!p[2]) break;
    }
    for (uint32_t &px : out.px) px &= 0xFFFFFF;
    return out;
}

static Canvas shifted(const Canvas &src, int dx, int dy) {
    Canvas out = makeCanvas(src.w, src.h);
    stamp(out, src, dx, dy);
    return out;
}

// Squeezes the picture to `rows` rows, standing on the bottom edge, a little wider as it flattens.
static Canvas squashed(const Canvas &src, int rows, int widen) {
    Canvas out = makeCanvas(TILE, TILE);
    int w = TILE + widen * 2;
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < w; x++) {
            uint32_t p = getPixel(src, x * TILE / w, y * TILE / rows);
            if (p != MAGENTA) putPixel(out, x - widen, TILE - rows + y, p);
        }
    return out;
}

static Canvas rotated(const Canvas &src, int quarterTurns) {
    Canvas out = src;
    for (int q = 0; q < quarterTurns; q++) {
        Canvas r = makeCanvas(TILE, TILE);
        for (int y = 0; y < TILE; y++)
            for (int x = 0; x < TILE; x++) putPixel(r, TILE - 1 - y, x, getPixel(out, x, y));
        out = r;
    }
    return out;
}

static Canvas flippedUpsideDown(const Canvas &src) { return rotated(mirrorCanvas(src), 2); }

// Breaks a picture into square chips that fly apart from its centre and fall: t is the time step.
static Canvas shattered(const Canvas &src, int t, int chip, int spread, int gravity, unsigned seed) {
    Canvas out = makeCanvas(TILE, TILE);
    for (int by = 0; by < TILE; by += chip)
        for (int bx = 0; bx < TILE; bx += chip) {
            int vx = (bx + chip / 2 - TILE / 2) * spread / 8 + randomInt(seed, 3) - 1;
            int vy = (by + chip / 2 - TILE / 2) * spread / 8 - randomInt(seed, 2);
            int dx = vx * t / 2, dy = vy * t / 2 + gravity * t * t / 4;
            for (int y = 0; y < chip; y++)
                for (int x = 0; x < chip; x++) {
                    uint32_t p = getPixel(src, bx + x, by + y);
                    if (p != MAGENTA) putPixel(out, bx + x + dx, by + y + dy, p);
                }
        }
    return out;
}

static void putBubbles(Canvas &t, int x, int y, int count) {
    for (int i = 0; i < count; i++) {
        int bx = x + (i % 2) * 3, by = y - i * 4;
        putPixel(t, bx, by, col('U'));
        putPixel(t, bx + 1, by, col('J'));
        putPixel(t, bx, by + 1, col('J'));
        putPixel(t, bx + 1, by + 1, col('I'));
    }
}

static void putSparkle(Canvas &t, int x, int y, char k) {
    putPixel(t, x, y, col('W'));
    putPixel(t, x - 1, y, col(k));
    putPixel(t, x + 1, y, col(k));
    putPixel(t, x, y - 1, col(k));
    putPixel(t, x, y + 1, col(k));
}

static void makeMirrors(Canvas &sheet) {
    for (int f = 0; f < 4; f++) {
        putTile(sheet, 5 + f, mirrorCanvas(tileOf(sheet, 1 + f)));
        putTile(sheet, 144 - f, mirrorCanvas(tileOf(sheet, 121 + f)));
    }
    putTile(sheet, 68, mirrorCanvas(tileOf(sheet, 65)));
}

static void makeBlockFrames(Canvas &sheet) {
    // shining block: brighter, white-hot with rays, brighter again
    Canvas shine = tileOf(sheet, 20);
    Canvas warm = recolour(shine, "pq yY YW");
    putSparkle(warm, 3, 3, 'Y');
    putTile(sheet, 80, warm);
    Canvas hot = recolour(shine, "pY yW YW oy");
    putSparkle(hot, 3, 3, 'Y');
    putSparkle(hot, 12, 12, 'Y');
    putSparkle(hot, 12, 3, 'Y');
    putTile(sheet, 100, hot);
    Canvas cooling = recolour(shine, "py yY");
    putSparkle(cooling, 12, 12, 'Y');
    putTile(sheet, 120, cooling);

    // crumbling floor: cracks, then the slab breaks into three pieces that drop away
    Canvas slab = tileOf(sheet, 22);
    Canvas cracked = slab;
    drawLine(cracked, 4, 1, 6, 6, col('K'));
    drawLine(cracked, 12, 2, 11, 6, col('K'));
    putTile(sheet, 180, cracked);
    static const int CUTS[4] = {0, 5, 11, 16};
    static const int DROP[3][3] = {{1, 0, 2}, {5, 3, 7}, {10, 8, 12}};
    for (int f = 0; f < 3; f++) {
        Canvas t = makeCanvas(TILE, TILE);
        for (int piece = 0; piece < 3; piece++) {
            Canvas chunk = cropCanvas(cracked, CUTS[piece], 0, CUTS[piece + 1] - CUTS[piece], TILE);
            if (f < 2 || piece != 1) stamp(t, chunk, CUTS[piece] + (piece - 1) * f, DROP[f][piece]);
        }
        putTile(sheet, 181 + f, t);
    }

    // breakable block: cracks spread, then the bricks burst into chips
    Canvas bricks = tileOf(sheet, 40);
    Canvas c1 = bricks;
    drawLine(c1, 8, 15, 6, 10, col('K'));
    drawLine(c1, 6, 10, 9, 6, col('K'));
    putTile(sheet, 200, c1);
    Canvas c2 = c1;
    drawLine(c2, 9, 6, 7, 2, col('K'));
    drawLine(c2, 6, 10, 2, 8, col('K'));
    drawLine(c2, 9, 6, 13, 4, col('K'));
    putTile(sheet, 201, c2);
    putTile(sheet, 202, shattered(c2, 2, 4, 4, 1, 21));
    putTile(sheet, 203, shattered(c2, 4, 4, 4, 1, 21));
}

static void makeDeaths(Canvas &sheet) {
    Canvas dazed = partOf("hero-dazed");
    Canvas idle = tileOf(sheet, 24);

    // suicide (after the idle picture): he blushes, glows white and pops into a puff and sparkles
    putTile(sheet, 184, recolour(idle, "qD rE pC oB"));
    putTile(sheet, 185, recolour(idle, "qW rW pU oJ KI DU"));
    Canvas puff = makeCanvas(TILE, TILE);
    fillEllipse(puff, 7, 9, 6, 5, col('5'));
    fillEllipse(puff, 6, 8, 4, 3, col('W'));
    putSparkle(puff, 2, 2, 'Y');
    putSparkle(puff, 13, 3, 'Y');
    putSparkle(puff, 13, 13, 'y');
    outlineCanvas(puff, col('K'), false);
    putTile(sheet, 186, puff);
    Canvas sparkles = makeCanvas(TILE, TILE);
    putSparkle(sparkles, 3, 4, 'Y');
    putSparkle(sparkles, 12, 6, 'y');
    putSparkle(sparkles, 7, 12, 'Y');
    putSparkle(sparkles, 8, 2, 'y');
    putTile(sheet, 187, sparkles);

    // crushed: flatter and flatter
    static const int CRUSH_ROWS[4] = {11, 7, 4, 2};
    for (int f = 0; f < 4; f++) putTile(sheet, 188 + f, squashed(dazed, CRUSH_ROWS[f], f + 1));

    // drowned: sinks with bubbles and turns over; then floats belly up, bobbing
    Canvas d = shifted(dazed, 0, 1);
    putBubbles(d, 11, 4, 2);
    putTile(sheet, 192, d);
    Canvas d2 = shifted(rotated(dazed, 1), 0, 2);
    putBubbles(d2, 2, 6, 2);
    putTile(sheet, 193, d2);
    Canvas d3 = shifted(flippedUpsideDown(dazed), 0, 2);
    putBubbles(d3, 12, 5, 2);
    putTile(sheet, 194, d3);
    Canvas d4 = shifted(rotated(dazed, 3), 0, 1);
    putBubbles(d4, 3, 4, 1);
    putTile(sheet, 195, d4);
    static const int BOB[4] = {0, 1, 2, 1};
    for (int f = 0; f < 4; f++) {
        Canvas t = shifted(flippedUpsideDown(recolour(dazed, "qr pq")), 0, BOB[f]);
        putBubbles(t, 3 + f * 3 % 9, 3 - BOB[f] + (f % 2), 1);
        putTile(sheet, 212 + f, t);
    }

    // exploded by a monster: he bursts into chips that scatter
    for (int f = 0; f < 4; f++) {
        Canvas t = shattered(dazed, f + 1, f < 2 ? 4 : 2, 6, 1, 5);
        if (f == 0) putSparkle(t, 8, 8, 'Y');
        putTile(sheet, 196 + f, t);
    }

    // hit by a monster: he tumbles head over heels
    for (int f = 0; f < 4; f++) putTile(sheet, 204 + f, shifted(rotated(dazed, f), 0, -f));

    // slashed: the top half slides off sideways while the bottom sinks
    for (int f = 0; f < 4; f++) {
        Canvas t = makeCanvas(TILE, TILE);
        int cut = 8;
        stamp(t, cropCanvas(dazed, 0, 0, TILE, cut), (f + 1) * 2, -f + 1);
        stamp(t, cropCanvas(dazed, 0, cut, TILE, TILE - cut), -(f + 1), cut + f);
        if (f < 2) putSparkle(t, 4 + f * 4, cut, 'W');
        putTile(sheet, 208 + f, t);
    }
}

static void makeBatFall(Canvas &sheet) {
    Canvas bat = recolour(tileOf(sheet, 33), "yW");
    for (int f = 0; f < 3; f++) putTile(sheet, 35 + f, shattered(bat, f + 1, 4, 2, 3, 9));
}

// A ball of fire that swells and cools, then breaks into grey puffs of smoke that drift upwards.
static void makeExplosion(Canvas &sheet) {
    static const int RADIUS[5] = {3, 5, 6, 7, 7};
    static const char *const FIRE[5] = {"WWY", "WYy", "Yyz", "yzC", "zCB"};
    for (int f = 0; f < 5; f++) {
        Canvas t = makeCanvas(TILE, TILE);
        unsigned seed = 77 + f;
        int r = RADIUS[f];
        for (int y = -r; y <= r; y++)
            for (int x = -r; x <= r; x++) {
                double d = std::sqrt(static_cast<double>(x * x + y * y));
                if (d > r + 0.5 - randomInt(seed, 2)) continue;
                int band = d < r * 0.45 ? 0 : (d < r * 0.8 ? 1 : 2);
                putPixel(t, 8 + x, 8 + y, col(FIRE[f][band]));
            }
        outlineCanvas(t, col('A'), false);
        putTile(sheet, 223 + f, t);
    }
    struct Puff {
        int x, y;
    };
    static const Puff PUFFS[3] = {{5, 9}, {10, 7}, {8, 12}};
    static const int PUFF_R[3] = {4, 3, 2};
    for (int f = 0; f < 3; f++) {
        Canvas t = makeCanvas(TILE, TILE);
        for (const Puff &p : PUFFS) {
            fillEllipse(t, p.x, p.y - f * 2, PUFF_R[f], PUFF_R[f], col('4'));
            fillEllipse(t, p.x - 1, p.y - f * 2 - 1, PUFF_R[f] - 1, PUFF_R[f] - 1, col('5'));
        }
        outlineCanvas(t, col('2'), false);
        putTile(sheet, 228 + f, t);
    }
}

static void makeMineFrames(Canvas &sheet) {
    Canvas mine = tileOf(sheet, 140);
    static const char *const LAMP[4] = {"CA", "CB", "CC", "CD"};
    for (int f = 0; f < 4; f++) {
        Canvas t = recolour(mine, LAMP[f]);
        if (f == 3) {
            putPixel(t, 7, 2, col('W'));
            putPixel(t, 5, 0, col('y'));
            putPixel(t, 10, 0, col('y'));
        }
        putTile(sheet, 219 + f, t);
    }
}

void makeEffectTiles(Canvas &sheet) {
    makeMirrors(sheet);
    makeBlockFrames(sheet);
    makeDeaths(sheet);
    makeBatFall(sheet);
    makeExplosion(sheet);
    makeMineFrames(sheet);
}
