// Ground sets, water and the rule blocks, drawn in code: textures that repeat every 16 pixels so
// that neighbouring tiles join without seams, a surface cap on top, outlined ends.
#include "pictures.h"
#include "sources.h"
#include "tiles.h"

// Builds the ground, water and wall-block tiles from code and writes each one into the sheet with
// putTile. Texture and cap functions turn a pixel position in a 16 x 16 tile into a palette key,
// and a cap returns 0 wherever the body below it should show. For each entry of SETS,
// makeGroundSets writes a surface tile, a body-only fill tile, a left end with its mirror as the
// right end, and a ledge when there is one. makeTerrainTiles runs these groups in a fixed order
// and ends by copying tile 121, so tile 121 must already be on the sheet.
typedef char (*Texture)(int x, int y);  // palette key of a body pixel, x and y 0..15
typedef char (*Cap)(int x, int y);      // palette key of a surface pixel, or 0 below the surface

// top, fill, left, right and plat are the tile codes to write. A plat below zero skips the ledge
// entirely, while a null platBody with plat at zero or above writes a blank ledge tile.
struct GroundSet {
    int top, fill, left, right, plat;
    Texture body;
    Cap cap;
    Texture platBody;  // the floating ledge's own body
    int platDepth;     // rows of the ledge below the surface
};

static unsigned hashAt(int x, int y, int seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// --- textures -----------------------------------------------------------------------------------

static char earth(int x, int y) {
    static const char *const ROWS[16] = {
        "hhhhhghhhhhhhihh", "hihhhhhhhghhhhhh", "hhhhhhhhhhhhhhgh", "hhhg3hhhhhhhhhhh",
        "hhh34hhhhhhihhhh", "hhhhhhhhhhhhhhhh", "hhhhhhhhghhhhhhh", "hghhhhhhhhhhh3hh",
        "hhhhhihhhhhhh24h", "hhhhhhhhhhhhhhhh", "hhhhhhhhhhihhhhh", "hhhhhhhghhhhhhhh",
        "hhihhhhhhhhhhhgh", "hhhhhhhhhhhhhhhh", "hhhhhhhhhhh3hhhh", "ghhhhhhhhhhhhhhh"};
    return ROWS[y][x];
}

static char grass(int x, int y) {
    // blades hang 3..5 pixels down from the edge, shaded darker toward their tips
    int depth = 4 + static_cast<int>(hashAt(x, 0, 7) % 3) - 1;
    if (x % 4 == 1) depth += 1;
    if (y == 0) return (x % 3 == 0) ? 'e' : 'd';
    if (y == 1) return (x % 5 == 2) ? 'e' : 'd';
    if (y < depth - 1) return 'c';
    if (y == depth - 1) return 'b';
    if (y == depth) return 'a';
    return 0;
}

static char castleBricks(int x, int y) {
    int row = y / 4, yy = y % 4;
    int shift = (row % 2) ? 4 : 0;
    int xx = (x + shift) % 8;
    // Bricks are 8 wide and 4 tall, and odd rows are shifted by 4. Mortar, the last row and column
    // of a brick, is tested before the highlight, so a pixel that is both becomes mortar.
    if (yy == 3 || xx == 7) return '1';
    if (yy == 0 || xx == 0) return '4';
    if (hashAt((x + shift) / 8, row, 3) % 3 == 0) return '2';
    return '3';
}

static char castleTop(int x, int y) {
    if (y == 0) return '5';
    if (y == 1) return '4';
    if (y == 2 || y == 3) return x % 8 == 7 ? '2' : '3';
    if (y == 4) return '1';
    return 0;
}

static char ice(int x, int y) {
    int d = (x + y) % 16;
    if (d == 3 || d == 11) return 'U';
    if (d == 4 || d == 12) return 'J';
    if ((x * 3 + y * 5) % 17 == 0) return 'H';
    if (x == 0 || y == 15) return 'I';
    return 'J';
}

static char snow(int x, int y) {
    int depth = 4 + static_cast<int>(hashAt(x / 3, 1, 11) % 3);
    if (y == 0) return 'W';
    if (y < depth - 1) return (x + y) % 7 == 0 ? 'U' : 'W';
    if (y == depth - 1) return 'U';
    if (y == depth) return '5';
    return 0;
}

static char planks(int x, int y) {
    int board = y / 4, yy = y % 4;
    // Each 4-row board has its own seam column: boards 0..3 give 3, 10, 1 and 8. A nail sits just
    // right of the seam on the board's second row.
    int seam = (board * 7 + 3) % 16;
    if (yy == 3) return 'f';
    if (x == seam) return 'f';
    if (x == (seam + 1) % 16 && yy == 1) return 'K';  // a nail
    if (yy == 0) return 'i';
    if ((x + board * 5) % 11 == 0) return 'g';
    return 'h';
}

static char moss(int x, int y) {
    int depth = 3 + static_cast<int>(hashAt(x / 2, 2, 5) % 2);
    if (y == 0) return x % 2 ? 'd' : 'c';
    if (y < depth) return (x + y) % 3 ? 'c' : 'b';
    if (y == depth) return 'a';
    return 0;
}

static char sandstone(int x, int y) {
    // Bands are 3 rows tall and drop one row on every other 5-column stretch. band never goes
    // above 5, so BANDS[band % 10] stays inside the string. Example: x = 7, y = 5 gives (5 + 1) /
    // 3 = band 2, which is 's'.
    int band = (y + (x / 5) % 2) / 3;
    static const char BANDS[] = "jissjsijsi";
    char k = BANDS[band % 10];
    if ((y + (x / 5) % 2) % 3 == 2 && hashAt(x, y, 9) % 4 == 0) return 'h';
    return k;
}

static char sand(int x, int y) {
    if (y == 0) return 't';
    if (y < 3) return (x + y * 3) % 6 == 0 ? 's' : 't';
    if (y == 3) return (x % 4 == 0) ? 'j' : 's';
    if (y == 4) return 'i';
    return 0;
}

static char metalPlate(int x, int y) {
    if (x == 15 || y == 15) return 'n';
    if (x == 0 || y == 0) return 'w';
    if ((x == 2 || x == 13) && (y == 2 || y == 13)) return 'K';
    if ((x == 3 || x == 14) && (y == 3 || y == 14)) return 'w';
    if ((x + y) % 16 == 8 && x > 3 && x < 12) return 'w';
    return 'v';
}

static char hazard(int x, int y) {
    if (y == 0) return '5';
    if (y == 1 || y == 4) return 'n';
    if (y == 2 || y == 3) return ((x + y) / 3) % 2 ? 'K' : 'y';
    return 0;
}

static char woodLedge(int x, int y) {
    if (y == 3) return 'f';
    if (x % 8 == 7) return 'g';
    if (y == 0) return 'i';
    return x % 8 == 3 && y == 1 ? 'K' : 'h';
}

static char iceLedge(int x, int y) {
    (void)x;
    if (y == 0) return 'U';
    return y % 2 ? 'J' : 'I';
}

static char stoneLedge(int x, int y) {
    if (y == 0) return '5';
    if (x % 8 == 7) return '1';
    if (y == 1) return '4';
    return '3';
}

static char girder(int x, int y) {
    if (y == 0 || y == 7) return 'w';
    if (y == 1 || y == 6) return 'v';
    // d and e pick the two diagonal families of the lattice. Adding 16 keeps x - y non-negative
    // before the modulo, since y is at most 15.
    int d = (x + y) % 8, e = (x - y + 16) % 8;
    if (d == 0 || e == 0) return 'v';
    return 'n';
}

// Codes must not repeat across the sets, because putTile fails on a second drawing. The sandstone
// set has no ledge.
static const GroundSet SETS[] = {
    {21, 23, 43, 44, 63, earth, grass, earth, 10},
    {73, 74, 75, 76, 79, castleBricks, castleTop, stoneLedge, 7},
    {130, 131, 132, 133, 134, ice, snow, iceLedge, 8},
    {150, 151, 152, 153, 154, planks, moss, woodLedge, 7},
    {169, 170, 171, 172, -1, sandstone, sand, nullptr, 0},
    {234, 235, 236, 237, 238, metalPlate, hazard, girder, 8},
};

static char groundAt(const GroundSet &set, int x, int y) {
    char k = set.cap(x, y);
    return k ? k : set.body(x, y);
}

// The left end of the surface: rounded top corner, an outlined side, the cap overhanging a bit.
static Canvas leftEnd(const GroundSet &set) {
    Canvas t = makeCanvas(TILE, TILE);
    for (int y = 0; y < TILE; y++)
        for (int x = 0; x < TILE; x++) {
            // Pixels with x + y < 3 are skipped, which leaves the rounded corner as makeCanvas
            // made it. Column 0 and the x + y == 3 diagonal become the 'K' outline.
            if (x + y < 3) continue;
            char k = groundAt(set, x, y);
            if (x == 0 || x + y == 3) k = 'K';
            else if (x == 1 && !set.cap(x, y)) k = set.body(15, y);  // the side is in shade
            putPixel(t, x, y, col(k));
        }
    return t;
}

static Canvas ledge(const GroundSet &set) {
    Canvas t = makeCanvas(TILE, TILE);
    // Only platDepth rows are painted, with a 'K' line under them; the rows below stay as
    // makeCanvas made them. The cap is laid over platBody.
    for (int y = 0; y < set.platDepth; y++)
        for (int x = 0; x < TILE; x++) {
            char k = set.cap(x, y);
            if (!k) k = set.platBody(x, y);
            putPixel(t, x, y, col(k));
        }
    fillRect(t, 0, set.platDepth, TILE, 1, col('K'));
    return t;
}

static void makeGroundSets(Canvas &sheet) {
    for (const GroundSet &set : SETS) {
        Canvas top = makeCanvas(TILE, TILE), fill = makeCanvas(TILE, TILE);
        for (int y = 0; y < TILE; y++)
            for (int x = 0; x < TILE; x++) {
                putPixel(top, x, y, col(groundAt(set, x, y)));
                putPixel(fill, x, y, col(set.body(x, y)));
            }
        putTile(sheet, set.top, top);
        putTile(sheet, set.fill, fill);
        Canvas left = leftEnd(set);
        putTile(sheet, set.left, left);
        putTile(sheet, set.right, mirrorCanvas(left));
        if (set.plat >= 0) {
            Canvas plat = set.platBody ? ledge(set) : makeCanvas(TILE, TILE);
            putTile(sheet, set.plat, plat);
        }
    }
}

// --- water --------------------------------------------------------------------------------------

// Light ripples on the water body; a function of x mod 16 so the tiles join both ways.
static char waterBody(int x, int y, int variant) {
    // wave runs 0..15 and folds into a triangle 0..7..0, which is halved to 0..3 to bend the
    // ripple lines. Example: variant 1 at x = 3 gives wave 8, fold 7 and half 3, so ripple = (2y +
    // 6) mod 16, which is 0 at y = 5 and y = 13.
    int wave = (x + variant * 5) % 16;
    int ripple = (y * 2 + (wave < 8 ? wave : 15 - wave) / 2 + variant * 3) % 16;
    char base = variant >= 3 ? 'G' : 'H';
    if (ripple == 0) return variant >= 3 ? 'H' : 'I';
    return base;
}

static void makeWater(Canvas &sheet) {
    static const int BODIES[] = {162, 145, 146, 163};
    // v % 3 gives variants 0, 1, 2 and 0, so tile 163 repeats 162's ripples and differs only by
    // its bubbles.
    for (int v = 0; v < 4; v++) {
        Canvas t = makeCanvas(TILE, TILE);
        for (int y = 0; y < TILE; y++)
            for (int x = 0; x < TILE; x++) putPixel(t, x, y, col(waterBody(x, y, v % 3)));
        if (v == 2 || v == 3) {
            // a few rising bubbles
            int bx = v == 2 ? 4 : 10;
            for (int b = 0; b < 3; b++) {
                // The three bubbles sit at rows 3, 8 and 13 and zigzag between bx and bx + 3. Each
                // is a 'U' pixel with 'J' to its right and below it.
                int cx = bx + (b % 2) * 3, cy = 3 + b * 5;
                putPixel(t, cx, cy, col('U'));
                putPixel(t, cx + 1, cy, col('J'));
                putPixel(t, cx, cy + 1, col('J'));
            }
        }
        putTile(sheet, BODIES[v], t);
    }
    // deeper water darkens toward the bottom
    static const int DEEP[] = {164, 165, 166, 85};
    for (int v = 0; v < 4; v++) {
        Canvas t = makeCanvas(TILE, TILE);
        for (int y = 0; y < TILE; y++)
            for (int x = 0; x < TILE; x++) {
                char k = waterBody(x, y, 3);
                // 164 keeps shallow ripples in its top 8 rows, 166 adds sparse 'I' specks, and 85
                // checkers the 'G' pixels of its lower half with 'F'.
                if (v == 0 && y < 8) k = waterBody(x, y, 0);
                if (v == 2 && (x * 7 + y * 3) % 23 == 0) k = 'I';
                if (v == 3 && k == 'G' && (x + y) % 2 == 0 && y > 8) k = 'F';
                putPixel(t, x, y, col(k));
            }
        putTile(sheet, DEEP[v], t);
    }
    // the 32-pixel surface strip: a wave of period 32 (and 16) so any 16-pixel window joins itself
    Canvas strip = makeCanvas(32, TILE);
    for (int x = 0; x < 32; x++) {
        // CREST gives each column's surface row, from 3 to 7, and pixels above it stay blank.
        // Using x % 16 makes the body under the crest match the body tiles.
        static const int CREST[32] = {5, 4, 4, 3, 3, 3, 4, 4, 5, 5, 6, 6, 6, 5, 5, 4,
                                      4, 4, 5, 5, 6, 6, 7, 7, 7, 7, 6, 6, 6, 5, 5, 5};
        int top = CREST[x];
        for (int y = top; y < TILE; y++) {
            char k = waterBody(x % 16, y, 0);
            if (y == top) k = 'W';
            else if (y == top + 1) k = 'U';
            else if (y == top + 2) k = (x % 5 == 0) ? 'U' : 'J';
            else if (y == top + 3) k = 'I';
            putPixel(strip, x, y, col(k));
        }
    }
    putTile(sheet, 160, cropCanvas(strip, 0, 0, TILE, TILE));
    putTile(sheet, 161, cropCanvas(strip, TILE, 0, TILE, TILE));
}

// --- blocks that stack into walls -----------------------------------------------------------

// A bevelled block: light top and left edges, dark bottom and right, face from the texture.
static Canvas bevelBlock(char light, char dark, Texture face) {
    Canvas t = makeCanvas(TILE, TILE);
    for (int y = 0; y < TILE; y++)
        for (int x = 0; x < TILE; x++) {
            char k = face(x, y);
            // The tests run from the outermost edge in, so row or column 15 is always 'K' and 14
            // wins over 0. For example, pixel (0, 14) takes the dark key.
            if (x == 15 || y == 15) k = 'K';
            else if (x == 14 || y == 14) k = dark;
            else if (x == 0 || y == 0) k = light;
            putPixel(t, x, y, col(k));
        }
    return t;
}

static char cobbles(int x, int y) {
    // four rounded stones with mortar between them, a tuft of moss on the top one
    int cx = x < 8 ? 3 : 11, cy = y < 8 ? 3 : 11;
    if (y >= 8 && y < 16) cx = x < 4 ? -1 : (x < 12 ? 7 : 15);
    int dx = x - cx, dy = y - cy;
    int d = dx * dx + dy * dy;
    // A squared distance above 17 is mortar, and the moss tuft is tested after that, so the tuft
    // only covers stone. Example: (10, 12) has centre (7, 11), d = 10 and dx + dy = 4, so it is
    // '2'.
    if (d > 17) return '1';
    if (y < 3 && x > 2 && x < 6) return 'c';
    if (dx + dy < -2) return '4';
    if (dx + dy > 3) return '2';
    return '3';
}

static char stoneFace(int x, int y) {
    if ((x == 4 && y == 5) || (x == 5 && y == 6) || (x == 10 && y == 10)) return '2';
    return '3';
}

static char fluted(int x, int y) {
    (void)y;
    static const char FLUTES[] = "4542434242423221";
    return FLUTES[x];
}

static char crate(int x, int y) {
    if (x == y || x + 1 == y || 15 - x == y || 14 - x == y) return 'w';
    if (x < 3 || x > 12 || y < 3 || y > 12) return 'v';
    return 'u';
}

void makeTerrainTiles(Canvas &sheet) {
    makeGroundSets(sheet);
    makeWater(sheet);
    putTile(sheet, 64, bevelBlock('4', '2', cobbles));
    putTile(sheet, 77, bevelBlock('5', '2', stoneFace));
    putTile(sheet, 78, bevelBlock('5', '1', fluted));
    putTile(sheet, 239, bevelBlock('w', 'n', crate));
    // the YETI's spawn code is never drawn in play; in the editor it shows the YETI
    putTile(sheet, 67, tileOf(sheet, 121));
}
