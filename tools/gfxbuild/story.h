// Painting helpers shared by the background and the story pages.
#ifndef GFXBUILD_STORY_H
#define GFXBUILD_STORY_H

#include "canvas.h"

void paintSky(Canvas &c, int height, uint32_t top, uint32_t bottom);
void paintCloud(Canvas &c, int cx, int cy, int size, uint32_t light, uint32_t shade, bool wrap);

#endif
