// PNG files for the desktop icons: 8-bit RGBA, magenta written as fully transparent.
#ifndef GFXBUILD_PNG_H
#define GFXBUILD_PNG_H

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

// The whole file as bytes: signature, IHDR, one IDAT (unfiltered rows, zlib level 9), IEND.
std::vector<unsigned char> encodePNG(const Canvas &c);
bool writePNG(const std::string &path, const Canvas &c);

#endif
