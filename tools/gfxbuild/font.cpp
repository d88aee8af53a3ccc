// The two sprite fonts: 5 x 7 glyph shapes from font.txt, coloured with a gold gradient and a dark
// outline. The big font doubles each shape, smooths its diagonals and thickens it.
#include "pictures.h"

#include <map>

#include "sources.h"

static const int FIRST_CHAR = 32, LAST_CHAR = 126, SHEET_COLUMNS = 16;
static const int SHAPE_W = 5, SHAPE_H = 7;

typedef std::vector<std::string> Shape;  // SHAPE_H rows of SHAPE_W, 'X' = ink

static std::map<int, Shape> loadShapes(const std::string &assets) {
    std::map<int, Shape> shapes;
    for (const GridBlock &b : loadGrids(assets + "/font.txt")) {
        int ch = b.head[0] == "space" ? ' ' : static_cast<unsigned char>(b.head[0][0]);
        if (b.head[0] != "space" && b.head[0].size() != 1) fail("%s: expected one character", b.where.c_str());
        if (b.rows.size() != SHAPE_H) fail("%s: a glyph has %d rows", b.where.c_str(), SHAPE_H);
        for (const std::string &row : b.rows)
            if (row.size() != SHAPE_W) fail("%s: a glyph is %d wide", b.where.c_str(), SHAPE_W);
        if (shapes.count(ch)) fail("%s: glyph defined twice", b.where.c_str());
        shapes[ch] = b.rows;
    }
    for (int ch = 'a'; ch <= 'z'; ch++)
        if (!shapes.count(ch) && shapes.count(ch - 32)) shapes[ch] = shapes[ch - 32];
    for (int ch = FIRST_CHAR; ch <= LAST_CHAR; ch++)
        if (!shapes.count(ch)) fail("font.txt has no glyph for '%c' (%d)", ch, ch);
    return shapes;
}

static bool inked(const std::vector<std::string> &m, int x, int y) {
    if (y < 0 || y >= static_cast<int>(m.size()) || x < 0 || x >= static_cast<int>(m[y].size())) return false;
    return m[y][x] == 'X';
}

// Doubles a shape and fills the inner quarter of every diagonal step, so slopes stay smooth while
// square corners stay square (D and O must not look alike).
static std::vector<std::string> growShape(const std::vector<std::string> &m) {
    int h = m.size(), w = m[0].size();
    std::vector<std::string> out(h * 2, std::string(w * 2, '.'));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            for (int q = 0; q < 4; q++) {
                int sx = (q & 1) ? 1 : -1, sy = (q & 2) ? 1 : -1;
                bool ink = inked(m, x, y) ||
                           (inked(m, x + sx, y) && inked(m, x, y + sy) && !inked(m, x + sx, y + sy));
                if (ink) out[2 * y + (q >> 1)][2 * x + (q & 1)] = 'X';
            }
    return out;
}

// Paints a mask at (ox, oy): a vertical ramp of colours, lit top edges and dark bottom edges.
static void paintMask(Canvas &cell, const std::vector<std::string> &m, int ox, int oy, const char *ramp,
                      bool bevel) {
    int h = m.size();
    int rampLen = std::string(ramp).size();
    for (int y = 0; y < h; y++)
        for (int x = 0; x < static_cast<int>(m[y].size()); x++) {
            if (!inked(m, x, y)) continue;
            char k = ramp[y * rampLen / h];
            if (bevel && !inked(m, x, y - 1)) k = 'W';
            else if (bevel && !inked(m, x, y + 1)) k = 'p';
            putPixel(cell, ox + x, oy + y, col(k));
        }
}

static Canvas smallGlyph(const Shape &shape) {
    Canvas cell = makeCanvas(8, 8);
    paintMask(cell, shape, 1, 0, "WYYYyyy", false);
    outlineCanvas(cell, col('K'), true);
    return cell;
}

static Canvas bigGlyph(const Shape &shape) {
    std::vector<std::string> m = growShape(shape);
    // one pixel bolder to the right: chunkier strokes that still leave a gap between letters
    std::vector<std::string> bold(m.size(), std::string(m[0].size() + 1, '.'));
    for (size_t y = 0; y < m.size(); y++)
        for (size_t x = 0; x < bold[y].size(); x++)
            if (inked(m, x, y) || inked(m, static_cast<int>(x) - 1, y)) bold[y][x] = 'X';
    Canvas cell = makeCanvas(16, 16);
    paintMask(cell, bold, 2, 1, "YYYyyyyyqqqqpp", true);
    outlineCanvas(cell, col('K'), true);
    // a drop shadow one pixel right and down keeps the letters readable on bright scenery
    Canvas shadow = makeCanvas(16, 16);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            if (getPixel(cell, x - 1, y - 1) != MAGENTA && getPixel(cell, x, y) == MAGENTA)
                putPixel(shadow, x, y, col('K'));
    stamp(cell, shadow, 0, 0);
    return cell;
}

static Canvas buildSheet(const std::map<int, Shape> &shapes, int size, Canvas (*glyph)(const Shape &)) {
    int count = LAST_CHAR - FIRST_CHAR + 1;
    int rows = (count + SHEET_COLUMNS - 1) / SHEET_COLUMNS;
    Canvas sheet = makeCanvas(SHEET_COLUMNS * size, rows * size);
    for (int n = 0; n < count; n++)
        stamp(sheet, glyph(shapes.at(FIRST_CHAR + n)), (n % SHEET_COLUMNS) * size, (n / SHEET_COLUMNS) * size);
    return sheet;
}

Canvas buildFont(const std::string &assets) { return buildSheet(loadShapes(assets), 8, smallGlyph); }

Canvas buildFontBig(const std::string &assets) { return buildSheet(loadShapes(assets), 16, bigGlyph); }
