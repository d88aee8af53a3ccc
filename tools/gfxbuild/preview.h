#ifndef GFXBUILD_PREVIEW_H
#define GFXBUILD_PREVIEW_H

#include <string>

// The sheet enlarged three times with a grid and every code number, every picture, mock-up scenes.
void writePreview(const std::string &assets, const std::string &out);

#endif
