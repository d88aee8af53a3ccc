// The preview pages: the tile sheet three times enlarged with a grid and every code number, each
// picture as the game gets it, and mock-up scenes that put tiles, sprites and fonts together.
#include "preview.h"

#include "pictures.h"
#include "sources.h"
#include "tiles.h"

static const uint32_t GRID = 0x303040, LABEL = 0xFFFFFF, LABEL_BACK = 0x000000;

static Canvas labelledSheet(const Canvas &sheet) {
    const int scale = 3, cell = TILE * scale;
    Canvas big = scaleCanvas(sheet, scale);
    for (int y = 0; y < big.h; y++)
        for (int x = 0; x < big.w; x++)
            if (x % cell == 0 || y % cell == 0) putPixel(big, x, y, GRID);
    for (int code = 0; code < TILE_CODES; code++) {
        int x = (code % SHEET_COLUMNS) * cell + 1, y = (code / SHEET_COLUMNS) * cell + 1;
        int width = std::to_string(code).size() * 4 + 1;
        fillRect(big, x, y, width, 7, LABEL_BACK);
        drawDigits(big, x + 1, y + 1, code, LABEL);
    }
    return big;
}

// A scene: rows of tile codes (0 = nothing) over the background, like a stretch of a level.
struct Scene {
    const char *name;
    int codes[12][20];
};

static void drawScene(const Canvas &sheet, const Canvas &back, const Scene &scene, const std::string &path) {
    Canvas shot = makeCanvas(320, 192);
    stamp(shot, cropCanvas(back, 0, 0, 320, 192), 0, 0);
    for (int r = 0; r < 12; r++)
        for (int c = 0; c < 20; c++) {
            int code = scene.codes[r][c];
            if (code > 0 && code < TILE_CODES) stamp(shot, tileOf(sheet, code), c * TILE, r * TILE);
        }
    writeBMP(path, scaleCanvas(shot, 2));
}

#include "preview_scenes.inc"

void writePreview(const std::string &assets, const std::string &out) {
    Canvas sheet = buildBlocks(assets);
    writeBMP(out + "/blocks-x3.bmp", labelledSheet(sheet));
    writeBMP(out + "/blocks.bmp", sheet);
    Canvas back = buildBack(assets);
    writeBMP(out + "/back.bmp", back);
    writeBMP(out + "/font.bmp", buildFont(assets));
    writeBMP(out + "/fontbig.bmp", buildFontBig(assets));
    writeBMP(out + "/logo.bmp", buildLogo(assets));
    writeBMP(out + "/tk-vorn.bmp", buildStudioMascot(assets));
    writeBMP(out + "/tk-logo.bmp", buildStudioLogo(assets));
    for (int page = 0; page < 6; page++)
        writeBMP(out + "/story" + static_cast<char>('a' + page) + ".bmp", buildStory(assets, page));
    for (const Scene &scene : SCENES) drawScene(sheet, back, scene, out + "/scene-" + scene.name + ".bmp");
}
