// The maker-logo pictures of our studio, WOBBLEMOLE: its mascot, a mole in a miner's helmet, and
// its name in the big font's letters painted in the studio's teal.
#include "pictures.h"
#include "sources.h"

static const char STUDIO_NAME[] = "WOBBLEMOLE";

Canvas buildStudioMascot(const std::string &assets) {
    (void)assets;
    Canvas c = makeCanvas(64, 64);
    // body and head in one round lump, light from the upper left
    fillEllipse(c, 32, 38, 22, 20, col('g'));
    fillEllipse(c, 30, 36, 19, 17, col('h'));
    fillEllipse(c, 26, 31, 9, 7, col('i'));
    // belly and digging paws
    fillEllipse(c, 32, 47, 11, 9, col('j'));
    fillEllipse(c, 13, 50, 6, 4, col('E'));
    fillEllipse(c, 51, 50, 6, 4, col('E'));
    for (int claw = 0; claw < 3; claw++) {
        fillRect(c, 8 + claw * 3, 53, 2, 3, col('W'));
        fillRect(c, 48 + claw * 3, 53, 2, 3, col('W'));
    }
    // squinting eyes, a big pink nose and whiskers
    fillRect(c, 22, 33, 5, 2, col('K'));
    fillRect(c, 37, 33, 5, 2, col('K'));
    fillEllipse(c, 32, 40, 5, 4, col('C'));
    fillEllipse(c, 31, 39, 2, 1, col('E'));
    drawLine(c, 22, 41, 14, 39, col('f'));
    drawLine(c, 22, 43, 14, 44, col('f'));
    drawLine(c, 42, 41, 50, 39, col('f'));
    drawLine(c, 42, 43, 50, 44, col('f'));
    fillRect(c, 29, 46, 6, 2, col('K'));
    fillRect(c, 30, 48, 2, 2, col('W'));
    fillRect(c, 33, 48, 2, 2, col('W'));
    // the miner's helmet with its lamp
    fillEllipse(c, 32, 21, 17, 10, col('y'));
    fillRect(c, 14, 21, 37, 10, MAGENTA);
    fillRect(c, 12, 21, 41, 4, col('q'));
    fillEllipse(c, 27, 16, 6, 3, col('Y'));
    fillEllipse(c, 32, 15, 4, 4, col('3'));
    fillEllipse(c, 32, 15, 3, 3, col('W'));
    fillRect(c, 31, 14, 2, 2, col('Y'));
    outlineCanvas(c, col('K'), false);
    return c;
}

Canvas buildStudioLogo(const std::string &assets) {
    Canvas font = buildFontBig(assets);
    Canvas c = makeCanvas(200, 48);
    const int count = sizeof STUDIO_NAME - 1;
    int x0 = (200 - count * 16) / 2;
    for (int i = 0; i < count; i++) {
        int glyph = STUDIO_NAME[i] - 32;
        Canvas letter = cropCanvas(font, (glyph % 16) * 16, (glyph / 16) * 16, 16, 16);
        // the gold of the game's font becomes the studio's teal
        for (uint32_t &p : letter.px) {
            if (p == col('Y')) p = col('m');
            else if (p == col('y')) p = col('l');
            else if (p == col('q')) p = col('k');
            else if (p == col('p')) p = col('a');
        }
        stamp(c, scaleCanvas(letter, 1), x0 + i * 16, 6 + (i % 2));
    }
    // a dug tunnel underlines the name, with a pile of earth at its end
    for (int x = x0; x < x0 + count * 16 - 4; x++) {
        putPixel(c, x, 28, col('K'));
        putPixel(c, x, 29, col(x % 5 == 0 ? 'i' : 'h'));
        putPixel(c, x, 30, col('g'));
        putPixel(c, x, 31, col('K'));
    }
    fillEllipse(c, x0 + count * 16 - 2, 29, 4, 3, col('K'));
    fillEllipse(c, x0 + count * 16 - 2, 29, 3, 2, col('h'));
    Canvas small = buildFont(assets);
    const char *sub = "GAMES";
    int sx = (200 - 5 * 8) / 2;
    for (int i = 0; sub[i]; i++) {
        int glyph = sub[i] - 32;
        stamp(c, cropCanvas(small, (glyph % 16) * 8, (glyph / 16) * 8, 8, 8), sx + i * 8, 36);
    }
    return c;
}
