// Assembles the tile sheet from the pixel grids under assets/gfx/tiles and the tiles drawn in code.
#include <algorithm>
#include <filesystem>
#include <map>

#include "pictures.h"
#include "sources.h"
#include "tiles.h"

// Builds the 240-tile sheet. putTile records each code it draws and fails on a code that is out of
// range or drawn twice. buildBlocks clears that record and the named parts, blanks tile 0, places
// every block of the .txt grids in name order, and then runs the code-drawn groups. These groups
// can read grid tiles with tileOf and grid parts with partOf. At the end it fails if any code from
// 1 to 239 has no picture.
static bool tileDone[TILE_CODES];
static std::map<std::string, Canvas> parts;

Canvas partOf(const std::string &name) {
    auto found = parts.find(name);
    // An unknown name goes to fail; on success a copy of the stored part is returned.
    if (found == parts.end()) fail("no part named '%s' in the tile grids", name.c_str());
    return found->second;
}

Canvas tileOf(const Canvas &sheet, int code) {
    // Example: code 67 is cropped from (7 x 16, 3 x 16) = (112, 48).
    return cropCanvas(sheet, (code % SHEET_COLUMNS) * TILE, (code / SHEET_COLUMNS) * TILE, TILE, TILE);
}

void putTile(Canvas &sheet, int code, const Canvas &tile) {
    if (code < 0 || code >= TILE_CODES) fail("tile code %d is outside 0..239", code);
    if (tileDone[code]) fail("tile %d is drawn twice", code);
    tileDone[code] = true;
    // Example: code 239 lands at (304, 176), the last cell of a sheet 20 columns wide and 12 rows
    // tall.
    int x0 = (code % SHEET_COLUMNS) * TILE, y0 = (code / SHEET_COLUMNS) * TILE;
    for (int y = 0; y < TILE; y++)
        for (int x = 0; x < TILE; x++) putPixel(sheet, x0 + x, y0 + y, getPixel(tile, x, y));
}

// "= tile N [outline]" with 16 rows, "= piece W H N... [outline]" with 16H rows of 16W pixels
// whose cells are given in reading order ('-' skips a cell), or "= part NAME [outline]", a 16 x 16
// picture that the code-drawn frames are made from.
static void placeGridBlock(Canvas &sheet, const GridBlock &b) {
    std::vector<std::string> head = b.head;
    bool outline = head.back() == "outline";
    if (outline) head.pop_back();
    int cw = 1, ch = 1;
    size_t first = 1;
    if (head[0] == "part") {
        if (head.size() != 2) fail("%s: a part needs one name", b.where.c_str());
        Canvas art = gridCanvas(b, TILE, TILE);
        if (outline) outlineCanvas(art, col('K'), false);
        // A later part with the same name replaces the earlier one.
        parts[head[1]] = art;
        return;
    }
    if (head[0] == "piece") {
        if (head.size() < 3) fail("%s: piece needs a width and a height", b.where.c_str());
        cw = std::atoi(head[1].c_str());
        ch = std::atoi(head[2].c_str());
        first = 3;
    } else if (head[0] != "tile") {
        fail("%s: expected 'tile' or 'piece'", b.where.c_str());
    }
    // "tile" keeps cw = ch = 1, so it takes exactly one code. "piece 2 2" takes four codes, and
    // cell i is cropped from column i % cw and row i / cw.
    if (head.size() - first != static_cast<size_t>(cw * ch))
        fail("%s: %d codes expected", b.where.c_str(), cw * ch);
    Canvas art = gridCanvas(b, cw * TILE, ch * TILE);
    if (outline) outlineCanvas(art, col('K'), false);
    for (int i = 0; i < cw * ch; i++) {
        if (head[first + i] == "-") continue;
        putTile(sheet, std::atoi(head[first + i].c_str()), cropCanvas(art, (i % cw) * TILE, (i / cw) * TILE, TILE, TILE));
    }
}

Canvas buildBlocks(const std::string &assets) {
    // This resets the static state, so a second call starts clean.
    std::fill(tileDone, tileDone + TILE_CODES, false);
    parts.clear();
    Canvas sheet = makeCanvas(SHEET_COLUMNS * TILE, 12 * TILE);
    putTile(sheet, 0, makeCanvas(TILE, TILE));
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(assets + "/tiles"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
    // Sorting fixes the placement order whatever order the directory lists its files in.
    std::sort(files.begin(), files.end());
    for (const std::string &file : files)
        for (const GridBlock &b : loadGrids(file)) placeGridBlock(sheet, b);
    makeTerrainTiles(sheet);
    makeEffectTiles(sheet);
    makeDecorTiles(sheet);
    for (int code = 1; code < TILE_CODES; code++)
        if (!tileDone[code]) fail("tile %d has no picture", code);
    return sheet;
}
