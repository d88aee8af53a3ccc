// The desktop icon: one 32 x 32 grid, enlarged by whole factors so every size keeps the same
// crisp pixels as the game's own sprites.
#include "icon.h"

#include "png.h"
#include "sources.h"

static const int ICON_FACTORS[] = {1, 2, 4, 8};

Canvas buildIcon(const std::string &assets) {
    std::vector<GridBlock> blocks = loadGrids(assets + "/icon.txt");
    if (blocks.size() != 1 || blocks[0].head[0] != "icon")
        fail("%s/icon.txt must hold one block \"= icon\"", assets.c_str());
    Canvas c = gridCanvas(blocks[0], ICON_SIZE, ICON_SIZE);
    // the outline needs the border free, or the icon would be cut at its edges
    for (int i = 0; i < ICON_SIZE; i++)
        if (getPixel(c, i, 0) != MAGENTA || getPixel(c, i, ICON_SIZE - 1) != MAGENTA ||
            getPixel(c, 0, i) != MAGENTA || getPixel(c, ICON_SIZE - 1, i) != MAGENTA)
            fail("%s/icon.txt: the picture touches the edge of its grid", assets.c_str());
    if (blocks[0].head.back() == "outline") outlineCanvas(c, col('K'), false);
    return c;
}

void writeIcons(const std::string &assets, const std::string &out) {
    Canvas icon = buildIcon(assets);
    for (int factor : ICON_FACTORS) {
        std::string path = out + "/icon-" + std::to_string(ICON_SIZE * factor) + ".png";
        if (!writePNG(path, scaleCanvas(icon, factor))) fail("cannot write %s", path.c_str());
    }
}
