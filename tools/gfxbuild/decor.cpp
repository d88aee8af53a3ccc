// Decorations drawn in code: grass, reeds and weed, hanging vines, moss and chains, icicles,
// pillars, leaf canopies, drapes, bark and pipes. Front ones are drawn over the hero, so they stay
// airy: thin blades and fringes with gaps to see him through.
#include <cmath>

#include "pictures.h"
#include "sources.h"
#include "tiles.h"

// Settings for one tuft drawn by blades().
struct Blades {
    // Colour keys indexed by which third of a blade's height a pixel falls in.
    const char *ramp;  // tip, middle, root
    int minHeight, maxHeight;
    unsigned seed;
};

// Tufts of blades growing from the bottom edge, leaning a little.
static Canvas blades(const Blades &b, int count) {
    Canvas t = makeCanvas(TILE, TILE);
    // Works on a local copy, leaving b unchanged.
    unsigned seed = b.seed;
    for (int i = 0; i < count; i++) {
        // Roots spread across the tile by i * 13 / count, plus a small random offset.
        int x = 1 + (i * 13 / count) + randomInt(seed, 2);
        int h = b.minHeight + randomInt(seed, b.maxHeight - b.minHeight + 1);
        int lean = randomInt(seed, 3) - 1;
        for (int y = 0; y < h; y++) {
            // The shift grows toward the tip. With lean 1 and h = 10, the tip (y = 0) sits at x +
            // 1 and the root at x - 1.
            int px = x + lean * (h - y) / 5 - lean;
            // For h = 9, rows 0-2, 3-5 and 6-8 take ramp[0], ramp[1] and ramp[2].
            char k = b.ramp[y * 3 / h];
            putPixel(t, px, TILE - h + y, col(k));
        }
    }
    // The dark edge goes on the transparent pixels around each blade, so the gaps between blades
    // stay open.
    outlineCanvas(t, col('K'), false);
    return t;
}

// A plus of petals around a 'y' centre.
static void putFlower(Canvas &t, int x, int y, char petal) {
    putPixel(t, x, y - 1, col(petal));
    putPixel(t, x - 1, y, col(petal));
    putPixel(t, x + 1, y, col(petal));
    putPixel(t, x, y + 1, col(petal));
    putPixel(t, x, y, col('y'));
}

// Strands hanging from the top edge; leafy when `leaf` is a key.
static Canvas hanging(const char *ramp, char leaf, int minLen, int maxLen, int strands, unsigned seed) {
    Canvas t = makeCanvas(TILE, TILE);
    for (int i = 0; i < strands; i++) {
        // Strands spread from x = 2 across 12 pixels. The strands > 1 test avoids dividing by zero
        // when there is a single strand.
        int x = 2 + i * 12 / (strands > 1 ? strands - 1 : 1) + randomInt(seed, 2) - 1;
        int len = minLen + randomInt(seed, maxLen - minLen + 1);
        for (int y = 0; y < len; y++) {
            // The strand zigzags one pixel sideways every three rows.
            int px = x + ((y / 3) % 2);
            // The top half of a strand takes ramp[0] and the bottom half ramp[1].
            putPixel(t, px, y, col(ramp[y * 2 / len]));
            // A zero leaf means no leaves. Otherwise every fourth row gets one pixel beside the
            // strand and one up and to its right.
            if (leaf && y % 4 == 2) {
                putPixel(t, px + 1, y, col(leaf));
                putPixel(t, px + 2, y - 1, col(leaf));
            }
        }
    }
    outlineCanvas(t, col('K'), false);
    return t;
}

static Canvas icicles(const char *ramp, unsigned seed, int maxLen) {
    Canvas t = makeCanvas(TILE, TILE);
    // A two-row ledge in the lightest colour, from which the icicles hang.
    fillRect(t, 0, 0, TILE, 2, col(ramp[0]));
    for (int x = 0; x < TILE; x += 4) {
        int len = 4 + randomInt(seed, maxLen - 3);
        for (int y = 2; y < len; y++) {
            // Width narrows from 3 to 1 over the length. With len = 9, rows 2, 3 and 6 are 3, 2
            // and 1 wide, and since y < len it never reaches 0.
            int w = 3 - (y * 3 / len);
            // (3 - w) / 2 keeps the narrowing centred. The leftmost pixel is a ramp[0] highlight,
            // and the rest take ramp[1] in the upper half and ramp[2] below.
            for (int i = 0; i < w; i++) putPixel(t, x + i + (3 - w) / 2, y, col(ramp[i == 0 ? 0 : 1 + (y > len / 2)]));
        }
    }
    outlineCanvas(t, col('K'), false);
    return t;
}

// A round column: shading across its width, rings at the capital and the base.
static Canvas column(const char *shade, char dark, int part) {
    Canvas t = makeCanvas(TILE, TILE);
    // Part 0 is the capital, 1 the shaft and 2 the base. The shaft spans x 4 to 11, and the other
    // two widen to 2 to 13.
    int x0 = part == 1 ? 4 : 2, x1 = part == 1 ? 11 : 13;
    int len = std::string(shade).size();
    for (int y = 0; y < TILE; y++)
        for (int x = x0; x <= x1; x++) {
            // For the shaft's 8 columns and 7 keys, x = 11 gives 7 * 7 / 8 = 6, the last key.
            char k = shade[(x - x0) * len / (x1 - x0 + 1)];
            // Dark ring rows: rows 4-5 under the capital's slab and rows 10-11 above the base's
            // foot.
            if ((part == 0 && (y == 4 || y == 5)) || (part == 2 && (y == 10 || y == 11))) k = dark;
            if (part == 0 && y < 4) k = y == 0 ? shade[0] : shade[1];
            if (part == 2 && y > 11) k = y == 12 ? shade[0] : shade[len - 1];
            // Beyond their rings, the capital and base keep only the shaft's width, so the three
            // parts line up.
            bool narrow = (part == 0 && y > 5) || (part == 2 && y < 10);
            if (narrow && (x < 4 || x > 11)) continue;
            putPixel(t, x, y, col(k));
        }
    Canvas out = makeCanvas(TILE, TILE);
    stamp(out, t, 0, 0);
    // Edge pixels themselves are darkened, only where a side neighbour is transparent. The column
    // keeps its width and gets no line across its top or bottom. Testing t while writing out keeps
    // earlier darkening from spreading.
    for (int y = 0; y < TILE; y++)
        for (int x = 0; x < TILE; x++)
            if (getPixel(t, x, y) != MAGENTA && (getPixel(t, x - 1, y) == MAGENTA || getPixel(t, x + 1, y) == MAGENTA))
                putPixel(out, x, y, col('K'));
    return out;
}

static Canvas chain(char light, char dark) {
    Canvas t = makeCanvas(TILE, TILE);
    // The four 4-row links alternate: even links are 4 by 4 dark rings, odd links are 2-wide light
    // bars.
    for (int link = 0; link < 4; link++) {
        int y = link * 4;
        if (link % 2 == 0) {
            fillRect(t, 6, y, 4, 4, col(dark));
            // Clears the ring's 2 by 2 middle back to transparent.
            fillRect(t, 7, y + 1, 2, 2, MAGENTA);
            putPixel(t, 6, y, col(light));
        } else {
            fillRect(t, 7, y, 2, 4, col(light));
            putPixel(t, 8, y + 1, col(dark));
        }
    }
    outlineCanvas(t, col('K'), false);
    return t;
}

// A leafy mass hanging from the top edge; ends are rounded off on the side given.
static Canvas canopy(bool roundLeft, bool roundRight, unsigned seed) {
    Canvas t = makeCanvas(TILE, TILE);
    for (int x = 0; x < TILE; x++) {
        // Depth varies per column, with an extra 2 on every fifth column.
        int depth = 7 + randomInt(seed, 4) + ((x % 5 == 2) ? 2 : 0);
        // Rounded ends cap the depth near the edge: 3 at x = 0 and 5 at x = 2.
        if (roundLeft) depth = std::min(depth, 3 + x);
        if (roundRight) depth = std::min(depth, 3 + (15 - x));
        for (int y = 0; y < depth; y++) {
            char k = 'c';
            // Later rules override earlier ones, so 'a' specks win over the 'b' fringe of the
            // bottom two rows, which wins over 'd'.
            if ((x * 5 + y * 3) % 7 == 0) k = 'd';
            if (y >= depth - 2) k = 'b';
            if ((x + y * 2) % 9 == 0) k = 'a';
            putPixel(t, x, y, col(k));
        }
    }
    // outlineCanvas cannot draw outside the canvas, so on a rounded side the edge column itself is
    // darkened.
    if (roundLeft) for (int y = 0; y < TILE; y++) if (getPixel(t, 0, y) != MAGENTA) putPixel(t, 0, y, col('K'));
    if (roundRight) for (int y = 0; y < TILE; y++) if (getPixel(t, 15, y) != MAGENTA) putPixel(t, 15, y, col('K'));
    outlineCanvas(t, col('K'), false);
    return t;
}

static Canvas drape(bool left) {
    Canvas t = makeCanvas(TILE, TILE);
    for (int y = 0; y < TILE; y++) {
        // Tapers from 14 pixels wide at the top row to 7 at the bottom.
        int width = 14 - y / 2;
        for (int x = 0; x < width; x++) {
            // Folds repeat every 4 columns as 'A', 'C', 'B', 'B'. The top three rows form a band
            // whose first row is 'y'.
            char k = (x % 4 == 0) ? 'A' : ((x % 4 == 1) ? 'C' : 'B');
            if (y < 3) k = y == 0 ? 'y' : 'B';
            putPixel(t, x, y, col(k));
        }
    }
    outlineCanvas(t, col('K'), false);
    // The right-hand drape is the left one mirrored.
    return left ? t : mirrorCanvas(t);
}

static Canvas bark() {
    Canvas t = makeCanvas(TILE, TILE);
    for (int y = 0; y < TILE; y++)
        for (int x = 3; x <= 12; x++) {
            // The two left columns are lighter and the two right columns darker, with 'g' grain
            // laid over them by the (x * 3 + y / 3) % 5 pattern.
            char k = (x < 5) ? 'i' : (x > 10 ? 'f' : 'h');
            if ((x * 3 + y / 3) % 5 == 0) k = 'g';
            putPixel(t, x, y, col(k));
        }
    // The side lines are drawn directly on columns 2 and 13 instead of by outlineCanvas, so the
    // top and bottom stay open.
    for (int y = 0; y < TILE; y++) {
        putPixel(t, 2, y, col('K'));
        putPixel(t, 13, y, col('K'));
    }
    putPixel(t, 8, 6, col('f'));
    putPixel(t, 8, 7, col('K'));
    putPixel(t, 9, 7, col('f'));
    return t;
}

static Canvas pipe(bool vertical) {
    Canvas t = makeCanvas(TILE, TILE);
    static const char SHADE[] = "uwwvvvun";
    // a runs along the pipe and b across its 8-pixel body. vertical only swaps which of them
    // becomes x.
    for (int a = 0; a < TILE; a++)
        for (int b = 0; b < 8; b++) {
            char k = SHADE[b];
            // Positions 6 to 8 along the pipe form a collar with its own three-tone shading.
            if (a >= 6 && a <= 8) k = b < 2 ? 'w' : (b > 5 ? 'n' : 'v');
            int x = vertical ? 4 + b : a, y = vertical ? a : 4 + b;
            putPixel(t, x, y, col(k));
        }
    for (int a = 0; a < TILE; a++) {
        putPixel(t, vertical ? 3 : a, vertical ? a : 3, col('K'));
        putPixel(t, vertical ? 12 : a, vertical ? a : 12, col('K'));
    }
    for (int b = 0; b < 10; b++) {
        // Two dark lines across the full width at 5 and 9 along the pipe frame the collar.
        putPixel(t, vertical ? 3 + b : 5, vertical ? 5 : 3 + b, col('K'));
        putPixel(t, vertical ? 3 + b : 9, vertical ? 9 : 3 + b, col('K'));
    }
    return t;
}

static Canvas hazardPole() {
    Canvas t = makeCanvas(TILE, TILE);
    for (int y = 0; y < TILE; y++)
        for (int x = 6; x <= 9; x++) putPixel(t, x, y, col(((y + x) / 3) % 2 ? 'K' : 'y'));
    for (int y = 0; y < TILE; y++) {
        putPixel(t, 5, y, col('K'));
        putPixel(t, 10, y, col('K'));
    }
    return t;
}

void makeDecorTiles(Canvas &sheet) {
    putTile(sheet, 81, blades({"dcb", 8, 14, 3}, 9));
    Canvas flowers = blades({"dcb", 6, 12, 4}, 7);
    putFlower(flowers, 4, 5, 'C');
    putFlower(flowers, 11, 3, 'W');
    // Outlined again so the flowers added after blades() also get dark edges.
    outlineCanvas(flowers, col('K'), false);
    putTile(sheet, 82, flowers);
    putTile(sheet, 108, blades({"UJI", 6, 12, 8}, 8));
    putTile(sheet, 167, blades({"tsj", 5, 11, 9}, 8));
    Canvas reeds = blades({"dcb", 10, 15, 12}, 5);
    // Heads go on three reeds at x 3, 8 and 12, their heights staggered by x % 3.
    for (int x : {3, 8, 12}) {
        fillRect(reeds, x, 1 + x % 3, 2, 4, col('g'));
        putPixel(reeds, x, 1 + x % 3, col('h'));
    }
    outlineCanvas(reeds, col('K'), false);
    putTile(sheet, 147, reeds);
    putTile(sheet, 148, blades({"dba", 12, 16, 15}, 6));

    putTile(sheet, 83, hanging("cb", 'd', 10, 16, 3, 31));
    putTile(sheet, 84, hanging("cb", 'd', 5, 9, 3, 32));
    putTile(sheet, 119, hanging("ba", 'c', 4, 12, 5, 33));
    putTile(sheet, 101, chain('4', '3'));
    putTile(sheet, 110, chain('3', '2'));
    putTile(sheet, 106, icicles("UJI", 41, 12));
    putTile(sheet, 135, icicles("JIH", 42, 9));

    // Capital, shaft and base for two column styles, each trio sharing one shade ramp and ring
    // colour.
    putTile(sheet, 97, column("5443321", '2', 0));
    putTile(sheet, 98, column("5443321", '2', 1));
    putTile(sheet, 99, column("5443321", '2', 2));
    putTile(sheet, 114, column("UJJIIHG", 'H', 0));
    putTile(sheet, 109, column("UJJIIHG", 'H', 1));
    putTile(sheet, 117, column("UJJIIHG", 'H', 2));

    putTile(sheet, 127, canopy(true, false, 51));
    putTile(sheet, 128, canopy(false, false, 52));
    putTile(sheet, 129, canopy(false, true, 53));
    putTile(sheet, 103, drape(true));
    putTile(sheet, 104, drape(false));
    putTile(sheet, 156, bark());
    putTile(sheet, 176, pipe(true));
    putTile(sheet, 217, pipe(false));
    putTile(sheet, 177, hazardPole());
}
