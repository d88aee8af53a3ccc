#ifndef GLUMP_GFX_BMP_H
#define GLUMP_GFX_BMP_H

// BMP files read and written by the game itself: every byte is checked before it is used.
#include <cstdint>
#include <vector>

struct Bitmap {
    int w, h;
    // each pixel as 0xRRGGBB, top row first; channels narrower than 8 bits are shifted up
    std::vector<uint32_t> rgb;
    std::vector<uint32_t> palette;  // the entries the file gives (paletted pictures only)
    int rbits, gbits, bbits;        // channel widths of the others
    int bitsPerPixel;
};

enum { MAX_BITMAP_SIDE = 4096 };

// Decodes a BMP of 8, 16, 24 or 32 bits a pixel (uncompressed or with bit fields), 1..4096
// pixels each way; 0 on success, else -1 with *why set.
int decodeBmp(const unsigned char *data, int32_t size, Bitmap *out, const char **why);
// The BMP file at path, read whole (at most 64 MiB) and decoded.
int loadBmpFile(const char *path, Bitmap *out, const char **why);
// The colour a key of (r, g, b) stands for in this picture: the first matching palette entry
// (entry 0 when none matches), or the colour as the picture's channels hold it.
uint32_t bitmapKeyColour(const Bitmap *bmp, int r, int g, int b);
// A 24-bit BMP of w x h pixels given as 0xRRGGBB, top row first.
std::vector<unsigned char> encodeBmp(const uint32_t *rgb, int w, int h);

#endif
