// Two fixed-pitch bitmap fonts cut from pictures; text takes the colours painted in the glyphs.
#include "gfx/font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/image.h"
#include "gfx/video.h"

// Both fonts stay null until loadSpriteFont runs, and destroyFonts sets them back to null; every
// drawing function returns early on a null font.
Font font = nullptr;
Font fontbig = nullptr;

// Cells are cut left to right, then top to bottom, and pixels beyond the last whole cell are
// ignored. The extra slot holds the null terminator. A glyph whose surface cannot be created is
// skipped, so every later character shifts down one index.
Font createFont(Surface *image, int w, int h) {
    int columns = image->w / w;
    int rows = image->h / h;
    Font glyphs = static_cast<Font>(std::calloc(rows * columns + 1, sizeof(Surface *)));
    if (!glyphs) return nullptr;
    int n = 0;
    for (int r = 0; r < rows; r++)
        for (int k = 0; k < columns; k++) {
            Surface *g = createSurface(w, h, screen->format);
            if (!g) continue;
            blitPart(image, k * w, r * h, w, h, g, 0, 0);
            setColorKeyMagenta(g);
            glyphs[n++] = g;
        }
    glyphs[n] = nullptr;
    return glyphs;
}

static Font loadFont(const char *name, int size) {
    Surface *sheet = loadGFX(name, 0, 0, 0, 0);
    Font f = createFont(sheet, size, size);
    freeSurface(sheet);
    return f;
}

void loadSpriteFont() {
    font = loadFont("font", 8);
    fontbig = loadFont("fontbig", 16);
}

// A font is walked up to its null terminator, so each glyph surface is freed exactly once before
// the array itself.
static void destroyFont(Font f) {
    if (!f) return;
    for (int i = 0; f[i]; i++) freeSurface(f[i]);
    std::free(f);
}

void destroyFonts() {
    destroyFont(font);
    destroyFont(fontbig);
    font = nullptr;
    fontbig = nullptr;
}

static int glyphCount(Font f) {
    int n = 0;
    while (f[n]) n++;
    return n;
}

// The loop every text function shares: fixed pitch, glyphs wholly left of the target skipped.
static void drawGlyphs(Surface *target, const char *text, int n, int x, int y, Font f) {
    // Every glyph is taken to be as wide as glyph 0, since the fonts are fixed-pitch.
    if (!f || !f[0]) return;
    int gw = f[0]->w;
    int count = glyphCount(f);
    for (int i = 0; i < n && text[i]; i++, x += gw) {
        // The cast keeps bytes above 127 from going negative. Control characters give g < 0 and
        // are not drawn, but they still advance x.
        int g = static_cast<unsigned char>(text[i]) - 32;
        // A glyph at x = -gw would end exactly at column 0, so it is the first one skipped.
        if (x > -gw && g >= 0 && g < count) blitImage(f[g], x, y, target);
    }
}

void drawTextAt(Surface *target, const char *text, int x, int y, Font f) {
    drawGlyphs(target, text, static_cast<int>(std::strlen(text)), x, y, f);
}

void drawTextNAt(Surface *target, const char *text, int n, int x, int y, Font f) {
    drawGlyphs(target, text, n, x, y, f);
}

void drawTextCenterAt(Surface *target, const char *text, int y, Font f) {
    if (!f || !f[0]) return;
    int len = static_cast<int>(std::strlen(text));
    // Text is centred on a 320-pixel width: five characters of a 16-pixel font start at 160 - 5 *
    // 8 = 120.
    drawGlyphs(target, text, len, 160 - len * (f[0]->w / 2), y, f);
}

void drawTextRightAt(Surface *target, const char *text, int x, int y, Font f) {
    if (!f || !f[0]) return;
    int len = static_cast<int>(std::strlen(text));
    drawGlyphs(target, text, len, x - len * f[0]->w, y, f);
}

// The number is right-aligned within width cells. For 42 with width 5 and pad, "000" is drawn at x
// and "42" at x + 3 * gw. At most 8 zeros are drawn.
void drawNumberAt(Surface *target, int number, int x, int y, int width, int pad, Font f) {
    if (!f || !f[0]) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    int len = static_cast<int>(std::strlen(digits));
    int gw = f[0]->w;
    if (pad && len < width) {
        static const char zeros[] = "00000000";
        int n = width - len;
        drawGlyphs(target, zeros, n < 8 ? n : 8, x, y, f);
    }
    drawGlyphs(target, digits, len, width > 0 ? x + (width - len) * gw : x, y, f);
}
