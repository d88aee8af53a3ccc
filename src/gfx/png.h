// PNG pictures, small and strict: 8-bit RGB written (screenshots, the Tiled tileset), 8-bit RGB
// or RGBA read back (what Tiled's renderer writes). Pixels are 0xAARRGGBB, row by row from the
// top.
#ifndef GLUMP_GFX_PNG_H
#define GLUMP_GFX_PNG_H

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

// The whole file without the picture's alpha; empty when it cannot be compressed.
std::vector<unsigned char> encodePng(const Picture &picture);
// Writes the picture without its alpha; returns false when the file cannot be written.
bool writePng(const std::string &path, const Picture &picture);
// Reads a non-interlaced 8-bit RGB or RGBA PNG (RGB pixels come back opaque); on failure
// returns false and says why.
bool readPng(const std::string &path, Picture &picture, std::string &why);

#endif
