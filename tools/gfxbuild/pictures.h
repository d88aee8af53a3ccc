// Every picture the game loads, each built from the sources in the assets folder.
#ifndef GFXBUILD_PICTURES_H
#define GFXBUILD_PICTURES_H

#include <string>

#include "canvas.h"

Canvas buildFont(const std::string &assets);
Canvas buildFontBig(const std::string &assets);
Canvas buildLogo(const std::string &assets);
Canvas buildBlocks(const std::string &assets);
Canvas buildBack(const std::string &assets);
// page 0..5 = storya..storyf
Canvas buildStory(const std::string &assets, int page);
Canvas buildStudioMascot(const std::string &assets);
Canvas buildStudioLogo(const std::string &assets);

// A small deterministic random source, so that every build draws the same pictures.
int randomInt(unsigned &seed, int range);

#endif
