// The desktop icon of the installed game, drawn from assets/gfx/icon.txt.
#ifndef GFXBUILD_ICON_H
#define GFXBUILD_ICON_H

#include <string>

#include "canvas.h"

enum { ICON_SIZE = 32 };

Canvas buildIcon(const std::string &assets);
// OUT_DIR/icon-32.png, icon-64.png, icon-128.png and icon-256.png
void writeIcons(const std::string &assets, const std::string &out);

#endif
