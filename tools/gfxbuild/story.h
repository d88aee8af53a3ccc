// The story pages and the studio pictures, and the painting helpers they share with the background.
#ifndef GFXBUILD_STORY_H
#define GFXBUILD_STORY_H

#include <string>

#include "canvas.h"

void paintSky(Canvas &c, int height, uint32_t top, uint32_t bottom);
void paintCloud(Canvas &c, int cx, int cy, int size, uint32_t light, uint32_t shade, bool wrap);
Canvas drawStoryPage(const std::string &assets, int page);

#endif
