#ifndef GLUMP_GFX_TILESET_H
#define GLUMP_GFX_TILESET_H

#include "gfx/surface.h"

// tile codes 0..239 have a picture; 240 and 241 are never drawn
enum { TILE_IMAGES = 240, WATER_IMAGES = 8 };

// tile image n draws tile code n; also the sprite set of the hero, monsters and effects
extern Surface *blocks[TILE_IMAGES];
// four pairs of water-surface windows, drawn for tiles 160 and 161 (pair p: 2p, 2p + 1)
extern Surface *wblocks[WATER_IMAGES];

// Cuts the tile sheet "blocks" into tile images and random water windows; returns 1.
int initBlocks();
void freeBlocks();

#endif
