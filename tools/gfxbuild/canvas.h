// Pixel pictures for the asset builder: plain 24-bit RGB grids, magenta meaning "nothing here".
#ifndef GFXBUILD_CANVAS_H
#define GFXBUILD_CANVAS_H

#include <cstdint>
#include <string>
#include <vector>

const uint32_t MAGENTA = 0xFF00FF;

struct Canvas {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0xRRGGBB, row-major
};

Canvas makeCanvas(int w, int h, uint32_t fill = MAGENTA);
uint32_t getPixel(const Canvas &c, int x, int y);  // MAGENTA outside
void putPixel(Canvas &c, int x, int y, uint32_t rgb);  // clipped
void fillRect(Canvas &c, int x, int y, int w, int h, uint32_t rgb);
void fillEllipse(Canvas &c, int cx, int cy, int rx, int ry, uint32_t rgb);
void drawLine(Canvas &c, int x0, int y0, int x1, int y1, uint32_t rgb);
// Copies every non-magenta pixel of src to (dx, dy) of dst.
void stamp(Canvas &dst, const Canvas &src, int dx, int dy);
Canvas cropCanvas(const Canvas &c, int x, int y, int w, int h);
Canvas mirrorCanvas(const Canvas &c);
Canvas scaleCanvas(const Canvas &c, int factor);
// Puts rgb on every transparent pixel that touches a drawn one (8 neighbours when diagonal).
void outlineCanvas(Canvas &c, uint32_t rgb, bool diagonal);
bool isBlank(const Canvas &c);
uint32_t mixRGB(uint32_t a, uint32_t b, int percentOfB);

// A number in 3 x 5 digits with its top-left corner at (x, y); returns the width drawn.
int drawDigits(Canvas &c, int x, int y, int number, uint32_t rgb);

bool writeBMP(const std::string &path, const Canvas &c);
bool readBMP(const std::string &path, Canvas &c);

#endif
