// The text sources of the pictures: the shared palette and blocks of pixel rows.
#ifndef GFXBUILD_SOURCES_H
#define GFXBUILD_SOURCES_H

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

// One block of a grid file: a header line "= word word ..." and the pixel rows below it.
struct GridBlock {
    std::vector<std::string> head;
    std::vector<std::string> rows;
    std::string where;  // file:line of the header, for messages
};

[[noreturn]] void fail(const char *format, ...);

void loadPalette(const std::string &path);
// The palette colour of a key character; '.' is magenta.
uint32_t col(char key);
int paletteSize();
bool inPalette(uint32_t rgb);

std::vector<GridBlock> loadGrids(const std::string &path);
// Paints a block's rows with palette colours; the rows must be exactly w x h.
Canvas gridCanvas(const GridBlock &block, int w, int h);

#endif
