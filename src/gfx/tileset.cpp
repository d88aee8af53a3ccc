// The tile images: one 16 x 16 picture per tile code, cut from the sheet "blocks", and the
// moving water surface.
#include "gfx/tileset.h"


#include "gfx/image.h"
#include "gfx/video.h"
#include "world/random.h"

Surface *blocks[TILE_IMAGES];
Surface *wblocks[WATER_IMAGES];

enum {
    SHEET_COLUMNS = 20,
    TILE = 16,
    WATER_ROW_Y = 128,  // tiles 160 and 161: a 32-pixel strip that repeats
    WATER_OFFSETS = 15
};

static Surface *cutTile(Surface *sheet, int sx, int sy) {
    Surface *tile = createImage(TILE, TILE, 1);
    fillRect(tile, 0, 0, TILE, TILE, BLACK);
    blitPart(sheet, sx, sy, TILE, TILE, tile, 0, 0);
    setColorKeyMagenta(tile);
    return tile;
}

// The second window starts 16 pixels further along the strip and wraps round its end,
// so each pair joins seamlessly while the pairs ripple out of step.
static Surface *cutWrappedWater(Surface *sheet, int o) {
    Surface *tile = createImage(TILE, TILE, 1);
    fillRect(tile, 0, 0, TILE, TILE, BLACK);
    blitPart(sheet, o + TILE, WATER_ROW_Y, TILE - o, TILE, tile, 0, 0);
    if (o > 0) blitPart(sheet, 0, WATER_ROW_Y, o, TILE, tile, TILE - o, 0);
    setColorKeyMagenta(tile);
    return tile;
}

int initBlocks() {
    freeBlocks();
    Surface *sheet = loadGFX("blocks", 0, 0, 0, 0);
    for (int k = 0; k < TILE_IMAGES; k++)
        blocks[k] = cutTile(sheet, (k % SHEET_COLUMNS) * TILE, (k / SHEET_COLUMNS) * TILE);
    for (int p = 0; p < WATER_IMAGES / 2; p++) {
        int o = nextRandom() % WATER_OFFSETS;
        wblocks[p * 2] = cutTile(sheet, o, WATER_ROW_Y);
        wblocks[p * 2 + 1] = cutWrappedWater(sheet, o);
    }
    freeSurface(sheet);
    return 1;
}

void freeBlocks() {
    for (Surface *&tile : blocks) {
        freeSurface(tile);
        tile = nullptr;
    }
    for (Surface *&tile : wblocks) {
        freeSurface(tile);
        tile = nullptr;
    }
}
