// levelshot: every level as one picture, so that a level can be reviewed at a glance.
//
//   levelshot BLOCKS.bmp BACK.bmp OUT_DIR LEVEL.bin...
//
// Writes OUT_DIR/NAME.png for each compiled level (NAME from the level file's name): the whole
// level at 1x over the repeated backdrop, every tile of both layers, and frames on what a
// reviewer looks for first: the start (green), the door (yellow), checkpoints (cyan), lifts
// (white, with a line over the rows they ride) and monster spawns (red). OUT_DIR/all-levels.png
// is the contact sheet: every level at half size, one under the other, each with its number.

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/bmp.h"
#include "gfx/png.h"
#include "world/tiles.h"
#include "cli.h"

enum { TILE = 16, SHEET_COLUMNS = 20, ROWS = 12, FIELD_H = ROWS * TILE };

static const uint32_t MAGENTA = 0xFF00FF;

struct Mark {
    int first, last;
    uint32_t colour;
    int cells;  // the frame's size in cells (the door's top-left piece frames the whole door)
};

static const Mark MARKS[] = {
    {1, 8, 0x30FF30, 1},     {65, 65, 0x30FF30, 1},   {68, 68, 0x30FF30, 1},
    {24, 24, 0x30FF30, 1},   {27, 27, 0xFFE020, 2},   {17, 17, 0x30E0FF, 1},
    {66, 66, 0xFFFFFF, 1},   {9, 9, 0xFF3030, 1},     {13, 13, 0xFF3030, 1},
    {33, 33, 0xFF3030, 1},   {53, 53, 0xFF3030, 1},   {67, 67, 0xFF3030, 1},
    {121, 121, 0xFF3030, 1},
};

struct CompiledLevel {
    std::string name;
    int columns = 0;
    std::vector<int> grid;  // column by column, 12 rows each
};

static int fail(const char *what, const std::string &detail) {
    std::fprintf(stderr, "levelshot: %s%s\n", what, detail.c_str());
    return 1;
}

// A 24-bit BMP as 0xRRGGBB pixels.
static bool readBmp(const std::string &path, Picture &pic) {
    Bitmap bmp;
    const char *why = nullptr;
    if (loadBmpFile(path.c_str(), &bmp, &why) != 0 || bmp.bitsPerPixel != 24) return false;
    pic.w = bmp.w;
    pic.h = bmp.h;
    pic.px = bmp.rgb;
    return true;
}

static bool readLevel(const std::string &path, CompiledLevel &lv) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> bytes;
    int ch;
    while ((ch = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(ch));
    std::fclose(f);
    if (bytes.size() < 2) return false;
    lv.columns = bytes[0] + bytes[1] * 256 + 1;
    if (bytes.size() != 2 + static_cast<size_t>(lv.columns) * ROWS) return false;
    lv.grid.assign(bytes.begin() + 2, bytes.end());
    size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
    size_t from = slash == std::string::npos ? 0 : slash + 1;
    lv.name = path.substr(from, dot == std::string::npos || dot < from ? std::string::npos : dot - from);
    return true;
}

static int codeAt(const CompiledLevel &lv, int col, int row) {
    if (col < 0 || col >= lv.columns || row < 0 || row >= ROWS) return -1;
    return lv.grid[static_cast<size_t>(col) * ROWS + row];
}

static void putPixel(Picture &pic, int x, int y, uint32_t rgb) {
    if (x >= 0 && y >= 0 && x < pic.w && y < pic.h) pic.px[static_cast<size_t>(y) * pic.w + x] = rgb;
}

static uint32_t getPixel(const Picture &pic, int x, int y) { return pic.px[static_cast<size_t>(y) * pic.w + x]; }

static void drawTile(Picture &pic, const Picture &sheet, int code, int x0, int y0) {
    if (code <= 0 || code >= TILE_IMAGES) return;  // 240 and 241 have no picture
    int sx = (code % SHEET_COLUMNS) * TILE, sy = (code / SHEET_COLUMNS) * TILE;
    for (int y = 0; y < TILE; y++)
        for (int x = 0; x < TILE; x++) {
            uint32_t p = getPixel(sheet, sx + x, sy + y);
            if (p != MAGENTA) putPixel(pic, x0 + x, y0 + y, p);
        }
}

static void drawFrame(Picture &pic, int x0, int y0, int size, uint32_t rgb) {
    for (int i = 0; i < size; i++)
        for (int t = 0; t < 2; t++) {
            putPixel(pic, x0 + i, y0 + t, rgb);
            putPixel(pic, x0 + i, y0 + size - 1 - t, rgb);
            putPixel(pic, x0 + t, y0 + i, rgb);
            putPixel(pic, x0 + size - 1 - t, y0 + i, rgb);
        }
}

// A lift turns where the next cell is not passable, at the top of the field and at row 11; it
// starts by going down one cell without looking. The loader empties every lift's own cell.
static bool turnsLiftAt(const CompiledLevel &lv, int col, int row) {
    int code = codeAt(lv, col, row);
    if (code == TILE_PLATFORM) return false;
    return code < 0 || code >= TILE_CODES || block_type[code] != BLOCK_PASSABLE;
}

static void drawLiftTravel(Picture &pic, const CompiledLevel &lv, int col, int row) {
    int bottom = row + 1;
    while (bottom < ROWS - 1 && !turnsLiftAt(lv, col, bottom + 1)) bottom++;
    int top = bottom;
    while (top > 0 && !turnsLiftAt(lv, col, top - 1)) top--;
    int x = col * TILE + TILE / 2;
    for (int y = top * TILE; y < (bottom + 1) * TILE; y++)
        if (y % 4 < 2) putPixel(pic, x, y, 0xFFFFFF);
}

static const Mark *markOf(int code) {
    for (const Mark &m : MARKS)
        if (code >= m.first && code <= m.last) return &m;
    return nullptr;
}

static Picture drawLevel(const CompiledLevel &lv, const Picture &sheet, const Picture &back) {
    Picture pic;
    pic.w = lv.columns * TILE;
    pic.h = FIELD_H;
    pic.px.resize(static_cast<size_t>(pic.w) * pic.h);
    for (int y = 0; y < pic.h; y++)
        for (int x = 0; x < pic.w; x++)
            pic.px[static_cast<size_t>(y) * pic.w + x] = y < back.h ? getPixel(back, x % back.w, y) : 0;
    for (int c = 0; c < lv.columns; c++)
        for (int r = 0; r < ROWS; r++) drawTile(pic, sheet, codeAt(lv, c, r), c * TILE, r * TILE);
    for (int c = 0; c < lv.columns; c++)
        for (int r = 0; r < ROWS; r++) {
            int code = codeAt(lv, c, r);
            const Mark *m = markOf(code);
            if (!m) continue;
            if (code == TILE_PLATFORM) drawLiftTravel(pic, lv, c, r);
            drawFrame(pic, c * TILE, r * TILE, m->cells * TILE, m->colour);
        }
    return pic;
}

// 3 x 5 digits, one row of three bits a line, top first.
static const unsigned char DIGITS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

static void drawNumber(Picture &pic, int x0, int y0, const std::string &digits, int scale) {
    for (char d : digits) {
        if (d < '0' || d > '9') continue;
        for (int y = 0; y < 5 * scale; y++)
            for (int x = 0; x < 3 * scale; x++)
                if (DIGITS[d - '0'][y / scale] & (4 >> (x / scale))) putPixel(pic, x0 + x, y0 + y, 0xFFFFFF);
        x0 += 4 * scale;
    }
}

static uint32_t averageOf(const Picture &pic, int x, int y) {
    uint32_t r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; i++) {
        uint32_t p = getPixel(pic, x + i % 2, y + i / 2);
        r += p >> 16 & 0xFF;
        g += p >> 8 & 0xFF;
        b += p & 0xFF;
    }
    return (r / 4) << 16 | (g / 4) << 8 | b / 4;
}

enum { LABEL_W = 28, GAP = 4 };

static Picture contactSheet(const std::vector<Picture> &pics, const std::vector<CompiledLevel> &levels) {
    Picture sheet;
    for (const Picture &p : pics)
        if (LABEL_W + p.w / 2 > sheet.w) sheet.w = LABEL_W + p.w / 2;
    sheet.h = static_cast<int>(pics.size()) * (FIELD_H / 2 + GAP);
    sheet.px.assign(static_cast<size_t>(sheet.w) * sheet.h, 0x101018);
    for (size_t i = 0; i < pics.size(); i++) {
        int y0 = static_cast<int>(i) * (FIELD_H / 2 + GAP);
        const std::string &name = levels[i].name;
        drawNumber(sheet, 4, y0 + 8, name.size() >= 2 ? name.substr(name.size() - 2) : name, 3);
        for (int y = 0; y < FIELD_H / 2; y++)
            for (int x = 0; x < pics[i].w / 2; x++) putPixel(sheet, LABEL_W + x, y0 + y, averageOf(pics[i], 2 * x, 2 * y));
    }
    return sheet;
}

static const char HELP[] =
    "Usage: levelshot BLOCKS.bmp BACK.bmp OUT_DIR LEVEL.bin...\n"
    "Draws each compiled level whole into OUT_DIR/NAME.png, with its start, door, checkpoints,\n"
    "lifts and monster spawns framed, and all of them into OUT_DIR/all-levels.png.\n"
    "\n"
    "  --help       this text\n"
    "  --version    the version\n";

int main(int argc, char **argv) {
    int answered = answerHelpOrVersion(argc, argv, "levelshot", HELP);
    if (answered >= 0) return answered;
    if (argc < 5) {
        std::fprintf(stderr, "usage: levelshot BLOCKS.bmp BACK.bmp OUT_DIR LEVEL.bin...\n");
        return 2;
    }
    Picture sheet, back;
    if (!readBmp(argv[1], sheet) || sheet.w != TILE * SHEET_COLUMNS || sheet.h != FIELD_H)
        return fail("cannot read a 320 x 192 24-bit BMP from ", argv[1]);
    if (!readBmp(argv[2], back) || back.w == 0) return fail("cannot read a 24-bit BMP from ", argv[2]);
    std::string out = argv[3];
    std::vector<CompiledLevel> levels;
    std::vector<Picture> pics;
    for (int i = 4; i < argc; i++) {
        CompiledLevel lv;
        if (!readLevel(argv[i], lv)) return fail("not a compiled level: ", argv[i]);
        Picture pic = drawLevel(lv, sheet, back);
        std::string path = out + "/" + lv.name + ".png";
        if (!writePng(path, pic)) return fail("cannot write ", path);
        levels.push_back(lv);
        pics.push_back(pic);
    }
    if (!writePng(out + "/all-levels.png", contactSheet(pics, levels))) return fail("cannot write ", out + "/all-levels.png");
    return 0;
}
