// The title logo: chunky block letters from logo.txt with rounded corners, a gold gradient, a 3D
// extrusion and a heavy outline, so that it reads over the scrolling title map.
#include "pictures.h"

#include "sources.h"

// main rejects a logo.bmp of any other size.
static const int LOGO_W = 240, LOGO_H = 64;
// A 12-row letter is 48 pixels tall; the extrusion reaches DEPTH pixels down and right.
static const int BLOCK = 4, LETTER_ROWS = 12, DEPTH = 4;

// Palette keys: ramp shades the face by row, light the top and left edges, edge the bottom,
// extrude the first DEPTH-1 extrusion steps, extrudeDeep the last.
struct LetterStyle {
    const char *ramp;  // top to bottom
    char light, edge, extrude, extrudeDeep;
};

static const LetterStyle GOLD = {"YYYyyyyyyqqqqqp", 'W', 'p', 'o', 'A'};
static const LetterStyle BLUE = {"UJJJIIIIHHHHHGG", 'W', 'G', 'G', 'F'};

// Cells off the grid count as empty.
static bool blockAt(const GridBlock &b, int x, int y) {
    if (y < 0 || y >= static_cast<int>(b.rows.size()) || x < 0 || x >= static_cast<int>(b.rows[y].size()))
        return false;
    return b.rows[y][x] == 'X';
}

// The letter as a pixel mask: blocks scaled up, outer corners cut round, inner corners filled.
static std::vector<std::string> letterMask(const GridBlock &b) {
    int bw = b.rows[0].size();
    std::vector<std::string> m(LETTER_ROWS * BLOCK, std::string(bw * BLOCK, '.'));
    for (int by = 0; by < LETTER_ROWS; by++)
        for (int bx = 0; bx < bw; bx++) {
            bool on = blockAt(b, bx, by);
            for (int py = 0; py < BLOCK; py++)
                for (int px = 0; px < BLOCK; px++) {
                    // These give the quadrant of the block and the distance from its outer corner:
                    // with BLOCK 4, px 0 gives sx -1, cx 0; px 2 gives sx 1, cx 1.
                    int sx = px < BLOCK / 2 ? -1 : 1, sy = py < BLOCK / 2 ? -1 : 1;
                    int cx = sx < 0 ? px : BLOCK - 1 - px, cy = sy < 0 ? py : BLOCK - 1 - py;
                    bool nearCorner = cx + cy <= 1;
                    bool sideA = blockAt(b, bx + sx, by), sideB = blockAt(b, bx, by + sy);
                    bool ink = on;
                    // With no neighbour on either side, the three corner pixels go, which rounds
                    // the corner.
                    if (on && nearCorner && !sideA && !sideB) ink = false;
                    // With both neighbours filled, one pixel is added in the inner corner.
                    if (!on && cx + cy == 0 && sideA && sideB) ink = true;
                    if (ink) m[by * BLOCK + py][bx * BLOCK + px] = 'X';
                }
        }
    return m;
}

Canvas buildLogo(const std::string &assets) {
    std::vector<GridBlock> letters = loadGrids(assets + "/logo.txt");
    int total = 0;
    for (size_t i = 0; i < letters.size(); i++) {
        if (letters[i].rows.size() != LETTER_ROWS) fail("%s: letters are %d rows", letters[i].where.c_str(), LETTER_ROWS);
        // Letters are set one BLOCK apart, the same step as x advances below.
        total += letters[i].rows[0].size() * BLOCK + (i ? BLOCK : 0);
    }
    int height = LETTER_ROWS * BLOCK;
    // The logo is centred, leaving room for the extrusion: letters 200 wide give x0 = (240 - 200 -
    // 4) / 2 = 18.
    int x0 = (LOGO_W - total - DEPTH) / 2, y0 = (LOGO_H - height - DEPTH) / 2 - 1;
    if (x0 < 2 || y0 < 2) fail("logo letters do not fit into %dx%d", LOGO_W, LOGO_H);

    // Extrusion and faces are drawn apart, and the faces are stamped over a copy of the extrusion
    // at the end.
    Canvas body = makeCanvas(LOGO_W, LOGO_H), depth = makeCanvas(LOGO_W, LOGO_H);
    int x = x0;
    for (size_t i = 0; i < letters.size(); i++) {
        const GridBlock &b = letters[i];
        const LetterStyle &style = b.head.size() > 1 && b.head[1] == "blue" ? BLUE : GOLD;
        std::vector<std::string> m = letterMask(b);
        int bounce = (i % 2) ? 2 : 0;  // a little hop from letter to letter
        int rampLen = std::string(style.ramp).size();
        for (int my = 0; my < height; my++)
            for (int mx = 0; mx < static_cast<int>(m[my].size()); mx++) {
                if (m[my][mx] != 'X') continue;
                int px = x + mx, py = y0 + bounce + my;
                bool top = my == 0 || m[my - 1][mx] != 'X';
                bool bottom = my == height - 1 || m[my + 1][mx] != 'X';
                bool left = mx == 0 || m[my][mx - 1] != 'X';
                // The ramp spans the letter's height: with 15 keys, row 0 uses key 0 and row 47
                // uses 47 * 15 / 48 = 14.
                char k = style.ramp[my * rampLen / height];
                if (top || (left && !bottom)) k = style.light;
                else if (bottom) k = style.edge;
                putPixel(body, px, py, col(k));
                for (int d = 1; d <= DEPTH; d++)
                    putPixel(depth, px + d, py + d, col(d == DEPTH ? style.extrudeDeep : style.extrude));
            }
        x += b.rows[0].size() * BLOCK + BLOCK;
    }
    Canvas logo = depth;
    stamp(logo, body, 0, 0);
    outlineCanvas(logo, col('K'), true);
    outlineCanvas(logo, col('K'), false);
    return logo;
}
