// The story pages: GLUMP and friends drawn from their sprites, three or four times larger, in six
// little scenes on the meadow. The game writes the caption below the picture.
#include <cmath>

#include "pictures.h"
#include "portmath.h"
#include "sources.h"
#include "story.h"
#include "tiles.h"

static const int PAGE_W = 320, PAGE_H = 200, GROUND_Y = 160;

static void stampScaled(Canvas &c, const Canvas &sheet, int code, int x, int y, int scale, bool mirror = false) {
    Canvas t = tileOf(sheet, code);
    if (mirror) t = mirrorCanvas(t);
    stamp(c, scaleCanvas(t, scale), x, y);
}

// Sky, far hills and the meadow ground drawn from its own tiles at double size.
static void paintLandscape(Canvas &c, const Canvas &sheet, uint32_t skyTop, uint32_t skyLow) {
    paintSky(c, GROUND_Y, skyTop, skyLow);
    uint32_t hill = mixRGB(col('c'), skyLow, 45), hillLight = mixRGB(col('d'), skyLow, 40);
    for (int x = 0; x < PAGE_W; x++) {
        int top = 120 + static_cast<int>(10 * portableSin(x / 31.0) + 6 * portableSin(x / 13.0 + 1.0));
        for (int y = top; y < GROUND_Y; y++) putPixel(c, x, y, y < top + 2 ? hillLight : hill);
    }
    for (int x = 0; x < PAGE_W; x += 32) {
        stampScaled(c, sheet, 21, x, GROUND_Y, 2);
        stampScaled(c, sheet, 23, x, GROUND_Y + 32, 2);
    }
}

static void paintSun(Canvas &c, int x, int y, int r, uint32_t core, uint32_t glow) {
    fillEllipse(c, x, y, r + 3, r + 3, glow);
    fillEllipse(c, x, y, r, r, core);
}

// GLUMP's little house: walls, a red roof, a round window and a door.
static void paintHouse(Canvas &c, int x, int y) {
    const int w = 88, h = 60;
    fillRect(c, x - 1, y - 1, w + 2, h + 2, col('K'));
    fillRect(c, x, y, w, h, col('j'));
    for (int r = 0; r < h; r += 8) fillRect(c, x, y + r, w, 1, col('i'));
    for (int i = 0; i <= 36; i++) {
        int left = x - 8 + i * 13 / 10, right = x + w + 8 - i * 13 / 10;
        fillRect(c, left - 1, y - i - 1, right - left + 2, 1, col('K'));
        if (i < 36) fillRect(c, left, y - i, right - left, 1, col(i % 6 == 5 ? 'B' : 'C'));
    }
    fillRect(c, x + 56, y + 22, 20, h - 22, col('K'));
    fillRect(c, x + 58, y + 24, 16, h - 24, col('h'));
    fillRect(c, x + 70, y + 42, 2, 3, col('y'));
    fillEllipse(c, x + 24, y + 26, 11, 11, col('K'));
    fillEllipse(c, x + 24, y + 26, 9, 9, col('J'));
    fillRect(c, x + 15, y + 25, 19, 2, col('K'));
    fillRect(c, x + 23, y + 17, 2, 19, col('K'));
}

// A rounded speech or thought bubble, with a tail of small bubbles towards (tx, ty).
static void paintBubble(Canvas &c, int x, int y, int w, int h, int tx, int ty) {
    fillEllipse(c, tx, ty, 3, 3, col('K'));
    fillEllipse(c, tx, ty, 2, 2, col('W'));
    int mx = (tx + x + w / 2) / 2, my = (ty + y + h) / 2;
    fillEllipse(c, mx, my, 5, 4, col('K'));
    fillEllipse(c, mx, my, 4, 3, col('W'));
    fillEllipse(c, x + w / 2, y + h / 2, w / 2 + 1, h / 2 + 1, col('K'));
    fillEllipse(c, x + w / 2, y + h / 2, w / 2, h / 2, col('W'));
}

static void paintTable(Canvas &c, int x, int y, int w) {
    fillRect(c, x - 1, y - 1, w + 2, 8, col('K'));
    fillRect(c, x, y, w, 6, col('h'));
    fillRect(c, x, y, w, 2, col('i'));
    fillRect(c, x + 6, y + 6, 6, GROUND_Y - y - 6, col('K'));
    fillRect(c, x + w - 12, y + 6, 6, GROUND_Y - y - 6, col('K'));
    fillRect(c, x + 7, y + 6, 4, GROUND_Y - y - 6, col('g'));
    fillRect(c, x + w - 11, y + 6, 4, GROUND_Y - y - 6, col('g'));
}

static void paintPaper(Canvas &c, int x, int y) {
    fillRect(c, x - 1, y - 1, 24, 30, col('K'));
    fillRect(c, x, y, 22, 28, col('W'));
    for (int line = 0; line < 5; line++) fillRect(c, x + 3, y + 4 + line * 4, line == 4 ? 8 : 16, 1, col('3'));
    drawLine(c, x + 12, y + 24, x + 19, y + 21, col('G'));
}

static void paintMoneyBag(Canvas &c, int x, int y, int r) {
    fillEllipse(c, x, y, r + 1, r + 1, col('K'));
    fillEllipse(c, x, y - r - 2, r / 2 + 1, r / 3 + 1, col('K'));
    fillEllipse(c, x, y, r, r, col('i'));
    fillEllipse(c, x - r / 3, y - r / 3, r / 3, r / 3, col('j'));
    fillEllipse(c, x, y - r - 2, r / 2, r / 3, col('i'));
    fillRect(c, x - r / 2, y - r + 1, r, 2, col('g'));
    // a star stamped on the bag, the coin of the realm
    fillRect(c, x - 1, y - 4, 3, 9, col('y'));
    fillRect(c, x - 4, y - 1, 9, 3, col('y'));
}

// The boat that takes him off: a hull, a sail and a flag.
static void paintBoat(Canvas &c, int x, int y) {
    for (int i = 0; i < 14; i++) fillRect(c, x + i, y + i, 90 - 2 * i, 1, col(i < 3 ? 'C' : 'B'));
    fillRect(c, x + 44, y - 56, 3, 56, col('g'));
    for (int i = 0; i < 48; i++) fillRect(c, x + 48, y - 54 + i, i * 3 / 4, 1, col('W'));
    for (int i = 0; i < 48; i++) fillRect(c, x + 48 + i * 3 / 4, y - 54 + i, 1, 1, col('4'));
    fillRect(c, x + 47, y - 62, 12, 6, col('y'));
}

static void paintSea(Canvas &c, int fromX) {
    for (int y = GROUND_Y - 4; y < PAGE_H; y++)
        for (int x = fromX; x < PAGE_W; x++) {
            char k = y < GROUND_Y ? 'I' : 'H';
            if ((x + y * 3) % 23 == 0) k = 'J';
            if (y > 180) k = 'G';
            putPixel(c, x, y, col(k));
        }
}

Canvas buildStory(const std::string &assets, int page) {
    Canvas sheet = buildBlocks(assets);
    Canvas c = makeCanvas(PAGE_W, PAGE_H);
    switch (page) {
    case 0:  // MONEY NEEDED: at home, dreaming of stars he has not got
        paintLandscape(c, sheet, col('I'), mixRGB(col('J'), col('U'), 50));
        paintCloud(c, 60, 30, 10, col('W'), col('U'), false);
        paintHouse(c, 24, 100);
        stampScaled(c, sheet, 24, 150, GROUND_Y - 64 + 4, 4);
        paintBubble(c, 204, 20, 96, 52, 196, 92);
        stampScaled(c, sheet, 41, 214, 30, 2);
        stampScaled(c, sheet, 41, 236, 24, 2);
        stampScaled(c, sheet, 42, 258, 30, 2);
        fillRect(c, 283, 32, 4, 18, col('C'));
        fillRect(c, 283, 54, 4, 4, col('C'));
        break;
    case 1:  // UNFAIR DEAL BUT: the YETI holds out a contract across the table
        paintLandscape(c, sheet, col('H'), mixRGB(col('J'), col('U'), 30));
        stampScaled(c, sheet, 65, 40, GROUND_Y - 64 + 4, 4);
        paintTable(c, 120, 116, 84);
        paintPaper(c, 150, 88);
        stampScaled(c, sheet, 121, 208, GROUND_Y - 80 + 5, 5, true);
        paintBubble(c, 196, 8, 60, 40, 230, 70);
        stampScaled(c, sheet, 41, 210, 12, 2);
        break;
    case 2:  // CASH IS CASH: a sack of money and a heap of stars
        paintLandscape(c, sheet, col('I'), col('U'));
        paintSun(c, 270, 40, 16, col('Y'), col('y'));
        paintMoneyBag(c, 196, 134, 22);
        for (int i = 0; i < 5; i++) stampScaled(c, sheet, 41, 222 + (i % 3) * 20, 138 - (i / 3) * 14, 2);
        stampScaled(c, sheet, 65, 80, GROUND_Y - 64 + 4, 4);
        stampScaled(c, sheet, 187, 60, 40, 3);
        break;
    case 3:  // BON VOYAGE: off across the sea in a little boat
        paintLandscape(c, sheet, col('I'), mixRGB(col('J'), col('W'), 40));
        paintSea(c, 150);
        paintSun(c, 250, 60, 20, col('Y'), col('r'));
        paintBoat(c, 190, 150);
        stampScaled(c, sheet, 65, 206, 104, 3);
        stampScaled(c, sheet, 32, 60, GROUND_Y - 48 + 2, 3);
        break;
    case 4:  // HERE WE GO: the last door is open and home is behind it
        paintLandscape(c, sheet, col('G'), col('I'));
        stampScaled(c, sheet, 27, 160, GROUND_Y - 96, 3);
        stampScaled(c, sheet, 28, 208, GROUND_Y - 96, 3);
        stampScaled(c, sheet, 47, 160, GROUND_Y - 48, 3);
        stampScaled(c, sheet, 48, 208, GROUND_Y - 48, 3);
        stampScaled(c, sheet, 1, 60, GROUND_Y - 64 + 4, 4);
        stampScaled(c, sheet, 41, 20, 30, 2);
        stampScaled(c, sheet, 41, 120, 20, 2);
        stampScaled(c, sheet, 41, 280, 40, 2);
        break;
    default:  // HOME AT LAST: back at the house at sunset, the sack beside him
        paintLandscape(c, sheet, col('Q'), col('r'));
        paintSun(c, 262, 112, 22, col('Y'), col('q'));
        for (int x = 0; x < PAGE_W; x++)
            for (int y = 118; y < GROUND_Y; y++)
                if (getPixel(c, x, y) != col('Y') && getPixel(c, x, y) != col('q'))
                    putPixel(c, x, y, mixRGB(getPixel(c, x, y), col('P'), 25));
        paintHouse(c, 24, 100);
        stampScaled(c, sheet, 24, 140, GROUND_Y - 64 + 4, 4);
        paintMoneyBag(c, 226, 140, 18);
        stampScaled(c, sheet, 26, 150, 40, 2);
        break;
    }
    return c;
}
