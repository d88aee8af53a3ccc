// The tile sheet: 240 images of 16 x 16, tile n at ((n mod 20) x 16, (n div 20) x 16).
#ifndef GFXBUILD_TILES_H
#define GFXBUILD_TILES_H

#include <string>

#include "canvas.h"

const int TILE = 16, SHEET_COLUMNS = 20, TILE_CODES = 240;

Canvas tileOf(const Canvas &sheet, int code);
// A named helper picture of the grids ("= part NAME").
Canvas partOf(const std::string &name);
// Draws a tile's picture; every code gets exactly one.
void putTile(Canvas &sheet, int code, const Canvas &tile);

// The drawn-in-code groups of the sheet, run after the pixel grids in this order.
void makeTerrainTiles(Canvas &sheet);   // ground sets, water, rule blocks and their frames
void makeEffectTiles(Canvas &sheet);    // explosion, mine, deaths, mirrored walks
void makeDecorTiles(Canvas &sheet);     // grass, vines, icicles, pillars and the like

#endif
