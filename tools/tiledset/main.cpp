// tiledset: the tile sheet as a Tiled tileset, so that levels can be edited with the real
// pictures and every tile shows what it does in the game.
//
//   tiledset BLOCKS.bmp OUT_DIR     writes OUT_DIR/blocks.png and OUT_DIR/glump4.tsx
//
// Each tile carries three properties: its collision type and drawing layer, taken from the
// game's own tables, and a short name of its role in a level.

#include <cstdio>
#include <string>

#include "gfx/bmp.h"
#include "gfx/png.h"
#include "world/tiles.h"
#include "cli.h"

enum { TILE = 16, SHEET_COLUMNS = 20, SHEET_ROWS = 12 };

struct TileName {
    int first, last;
    const char *name;
};

// "(picture)" marks a tile the game draws for itself (an animation frame, a monster in motion):
// in a level it is plain scenery of its collision type.
static const TileName TILE_NAMES[] = {
    {0, 0, "empty"},
    {1, 4, "start (hero walking right)"},
    {5, 8, "start (hero walking left)"},
    {9, 9, "DAVAV spawn"},
    {10, 12, "DAVAV (picture)"},
    {13, 13, "VADOVU spawn"},
    {14, 16, "VADOVU (picture)"},
    {17, 17, "checkpoint"},
    {18, 18, "checkpoint rising (picture)"},
    {19, 19, "checkpoint taken (picture)"},
    {20, 20, "shining block"},
    {21, 21, "ground"},
    {22, 22, "crumbling floor"},
    {23, 23, "ground"},
    {24, 24, "hero idle (title level only)"},
    {25, 25, "push block"},
    {26, 26, "extra life"},
    {27, 27, "door, top-left"},
    {28, 28, "door, top-right"},
    {29, 32, "background decoration"},
    {33, 33, "DEDEZEVU spawn"},
    {34, 34, "DEDEZEVU (picture)"},
    {35, 37, "DEDEZEVU breaking up (picture)"},
    {38, 38, "closed door, top-left (built open)"},
    {39, 39, "closed door, top-right (built open)"},
    {40, 40, "breakable block"},
    {41, 41, "star"},
    {42, 42, "fruit"},
    {43, 44, "ground"},
    {45, 46, "background decoration"},
    {47, 47, "door, bottom-left"},
    {48, 48, "door, bottom-right (the exit)"},
    {49, 52, "background decoration"},
    {53, 53, "VARERAR spawn (its cell becomes water)"},
    {54, 56, "VARERAR (picture)"},
    {57, 57, "DEDEZEVU (picture)"},
    {58, 58, "closed door, bottom-left (built open)"},
    {59, 59, "closed door, bottom-right (built open)"},
    {60, 60, "background decoration"},
    {61, 62, "ghost marker"},
    {63, 64, "ground"},
    {65, 65, "start (hero standing right)"},
    {66, 66, "lift"},
    {67, 67, "YETI spawn"},
    {68, 68, "start (hero standing left)"},
    {69, 69, "closed gate (wall)"},
    {70, 72, "background decoration"},
    {73, 79, "ground"},
    {80, 80, "shining block flash (picture)"},
    {81, 84, "foreground decoration"},
    {85, 85, "deep water"},
    {86, 86, "spike trap, armed (picture)"},
    {87, 87, "hidden spike trap"},
    {88, 88, "closing gate"},
    {89, 89, "gate closing (picture)"},
    {90, 93, "background decoration"},
    {94, 94, "foreground decoration"},
    {95, 96, "background decoration"},
    {97, 99, "foreground decoration"},
    {100, 100, "shining block flash (picture)"},
    {101, 104, "foreground decoration"},
    {105, 105, "spikes"},
    {106, 109, "foreground decoration"},
    {110, 113, "background decoration"},
    {114, 114, "foreground decoration"},
    {115, 116, "background decoration"},
    {117, 119, "foreground decoration"},
    {120, 120, "shining block flash (picture)"},
    {121, 121, "YETI spawn"},
    {122, 124, "YETI (picture)"},
    {125, 126, "YETI stunned, ghost rising (picture)"},
    {127, 129, "foreground decoration"},
    {130, 134, "ground"},
    {135, 136, "background decoration"},
    {137, 137, "bonus item"},
    {138, 138, "bonus item taken (picture)"},
    {139, 139, "background decoration"},
    {140, 140, "mine"},
    {141, 144, "YETI (picture)"},
    {145, 146, "water"},
    {147, 149, "foreground decoration"},
    {150, 154, "ground"},
    {155, 157, "foreground decoration"},
    {158, 159, "background decoration"},
    {160, 160, "water surface, left half"},
    {161, 161, "water surface, right half"},
    {162, 166, "water"},
    {167, 168, "foreground decoration"},
    {169, 172, "ground"},
    {173, 174, "background decoration"},
    {175, 177, "foreground decoration"},
    {178, 179, "background decoration"},
    {180, 183, "crumbling floor giving way (picture)"},
    {184, 215, "hero dying (picture)"},
    {216, 218, "background decoration"},
    {219, 222, "mine (picture)"},
    {223, 230, "explosion (picture)"},
    {231, 233, "fruit"},
    {234, 239, "ground"},
};

static const char *const COLLISION_NAMES[] = {"passable", "solid", "lethal", "push"};
static const char *const LAYER_NAMES[] = {"back", "front"};

static int fail(const char *what, const std::string &detail) {
    std::fprintf(stderr, "tiledset: %s%s\n", what, detail.c_str());
    return 1;
}

static bool refuse(const char *what, int code) {
    fail(what, std::to_string(code));
    return false;
}

// The name of every code, found once; a code without one, or with two, stops the build.
static bool nameTiles(const char *names[TILE_IMAGES]) {
    for (int code = 0; code < TILE_IMAGES; code++) names[code] = nullptr;
    for (const TileName &t : TILE_NAMES) {
        for (int code = t.first; code <= t.last; code++) {
            if (names[code]) return refuse("two names for code ", code);
            names[code] = t.name;
        }
    }
    for (int code = 0; code < TILE_IMAGES; code++)
        if (!names[code]) return refuse("no name for code ", code);
    return true;
}

// The 24-bit sheet gfxbuild draws, as 0xFFRRGGBB pixels.
static bool readSheet(const char *path, Picture &sheet) {
    Bitmap bmp;
    const char *why = nullptr;
    if (loadBmpFile(path, &bmp, &why) != 0 || bmp.bitsPerPixel != 24 ||
        bmp.w != TILE * SHEET_COLUMNS || bmp.h != TILE * SHEET_ROWS)
        return false;
    sheet.w = bmp.w;
    sheet.h = bmp.h;
    sheet.px.resize(bmp.rgb.size());
    for (size_t i = 0; i < bmp.rgb.size(); i++) sheet.px[i] = 0xFF000000u | bmp.rgb[i];
    return true;
}

static std::string tilesetText(const char *const names[TILE_IMAGES]) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tileset version=\"1.8\" name=\"glump4\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"240\" "
        "columns=\"20\">\n"
        " <image source=\"blocks.png\" trans=\"ff00ff\" width=\"320\" height=\"192\"/>\n";
    for (int code = 0; code < TILE_IMAGES; code++) {
        text += " <tile id=\"" + std::to_string(code) + "\">\n  <properties>\n";
        text += "   <property name=\"collision\" value=\"" + std::string(COLLISION_NAMES[block_type[code]]) + "\"/>\n";
        text += "   <property name=\"layer\" value=\"" + std::string(LAYER_NAMES[block_plan[code]]) + "\"/>\n";
        text += "   <property name=\"name\" value=\"" + std::string(names[code]) + "\"/>\n";
        text += "  </properties>\n </tile>\n";
    }
    return text + "</tileset>\n";
}

static const char HELP[] =
    "Usage: tiledset BLOCKS.bmp OUT_DIR\n"
    "Writes the tile sheet as a Tiled tileset: OUT_DIR/blocks.png and OUT_DIR/glump4.tsx.\n"
    "\n"
    "  --help       this text\n"
    "  --version    the version\n";

int main(int argc, char **argv) {
    int answered = answerHelpOrVersion(argc, argv, "tiledset", HELP);
    if (answered >= 0) return answered;
    if (argc != 3) {
        std::fprintf(stderr, "usage: tiledset BLOCKS.bmp OUT_DIR\n");
        return 2;
    }
    const char *names[TILE_IMAGES];
    if (!nameTiles(names)) return 1;
    Picture sheet;
    if (!readSheet(argv[1], sheet)) return fail("cannot read a 320 x 192 24-bit BMP from ", argv[1]);
    std::string out = argv[2];
    if (!writePng(out + "/blocks.png", sheet)) return fail("cannot write ", out + "/blocks.png");
    std::string text = tilesetText(names), tsx = out + "/glump4.tsx";
    FILE *f = std::fopen(tsx.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::remove(tsx.c_str());
        return fail("cannot write ", tsx);
    }
    return 0;
}
