// The pictures of build/data/gfx.qpk as the game sees them: loaded through loadGFX into the
// 16-bit screen format, then checked for the sizes and transparency the drawing code relies on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gfx/archive.h"
#include "gfx/image.h"
#include "gfx/video.h"
#include "platform/platform.h"

namespace {

struct PictureCase {
    const char *name;
    int w, h;
    bool keyed;       // drawn with the magenta key (has a transparent surround)
    bool opaque;      // a full-screen picture that must show no magenta at all
};

const PictureCase PICTURES[] = {
    {"font", 128, 48, false, false},    {"fontbig", 256, 96, false, false},
    {"logo", 240, 64, true, false},     {"blocks", 320, 192, false, false},
    {"back", 640, 192, false, true},    {"storya", 320, 200, false, true},
    {"storyb", 320, 200, false, true},  {"storyc", 320, 200, false, true},
    {"storyd", 320, 200, false, true},  {"storye", 320, 200, false, true},
    {"storyf", 320, 200, false, true},  {"tk-vorn", 64, 64, true, false},
    {"tk-logo", 200, 48, true, false},
};

class GfxAssets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        gfxSetup();
        screen = gfxSetVideoMode();
        gfxInitColors();
        setArchiveFolder("data");
        openArchives();
    }
    static void TearDownTestSuite() {
        closeArchives();
        gfxShutdown();
        stopPlatform();
    }

    // 16-bit pixels lose the low bits, so magenta reads back as (248..255, 0..7, 248..255).
    static bool isMagenta(Surface *s, int x, int y) {
        int r, g, b;
        readPixel(s, x, y, &r, &g, &b);
        return r >= 248 && g <= 7 && b >= 248;
    }
    static int luma(Surface *s, int x, int y) {
        int r, g, b;
        readPixel(s, x, y, &r, &g, &b);
        return (r * 30 + g * 59 + b * 11) / 100;
    }
    static bool samePixel(Surface *s, int xa, int ya, int xb, int yb) {
        int r1, g1, b1, r2, g2, b2;
        readPixel(s, xa, ya, &r1, &g1, &b1);
        readPixel(s, xb, yb, &r2, &g2, &b2);
        return r1 == r2 && g1 == g2 && b1 == b2;
    }
    static int magentaIn(Surface *s, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++) n += isMagenta(s, x, y);
        return n;
    }
    // Pixels that differ between two columns over a band of rows.
    static int columnDifference(Surface *s, int xa, int xb, int y0, int h) {
        int diff = 0;
        for (int y = y0; y < y0 + h; y++) diff += !samePixel(s, xa, y, xb, y);
        return diff;
    }
    // A repeating picture's wrap-around seam may be no rougher than its roughest inner step.
    static void expectSeamless(Surface *s, int x0, int w, int y0, int h, const char *what) {
        int roughest = 0;
        for (int x = x0; x < x0 + w - 1; x++) {
            int d = columnDifference(s, x, x + 1, y0, h);
            if (d > roughest) roughest = d;
        }
        EXPECT_LE(columnDifference(s, x0 + w - 1, x0, y0, h), roughest) << what << " shows a seam";
    }
};

TEST_F(GfxAssets, EveryPictureLoadsWithItsSizeAndTransparency) {
    for (const PictureCase &p : PICTURES) {
        SCOPED_TRACE(p.name);
        Surface *s = loadGFX(p.name, p.keyed ? 1 : 0, 255, 0, 255);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(surfaceWidth(s), p.w);
        EXPECT_EQ(surfaceHeight(s), p.h);
        int w = surfaceWidth(s), h = surfaceHeight(s);
        if (p.keyed) {
            // the studio and title pictures sit on a transparent surround, never on a box
            EXPECT_TRUE(isMagenta(s, 0, 0) && isMagenta(s, w - 1, 0) && isMagenta(s, 0, h - 1) &&
                        isMagenta(s, w - 1, h - 1));
            EXPECT_LT(magentaIn(s, 0, 0, w, h), w * h * 9 / 10) << "hardly anything drawn";
        }
        if (p.opaque) {
            EXPECT_EQ(magentaIn(s, 0, 0, w, h), 0) << "pink holes in an unkeyed picture";
        }
        freeSurface(s);
    }
}

TEST_F(GfxAssets, TileSheetHasEveryPictureAndAnEmptyTileZero) {
    Surface *sheet = loadGFX("blocks", 0, 0, 0, 0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(magentaIn(sheet, 0, 0, 16, 16), 256) << "image 0 must be wholly transparent";
    for (int code = 1; code < 240; code++)
        EXPECT_LT(magentaIn(sheet, (code % 20) * 16, (code / 20) * 16, 16, 16), 256)
            << "tile " << code << " is empty";
    freeSurface(sheet);
}

TEST_F(GfxAssets, WaterStripAndBackgroundRepeatWithoutSeams) {
    Surface *sheet = loadGFX("blocks", 0, 0, 0, 0);
    expectSeamless(sheet, 0, 32, 128, 16, "water strip 160/161");
    // the game joins windows at offsets o and o + 16: the strip must be 32 wide, not two halves
    EXPECT_GT(columnDifference(sheet, 0, 16, 128, 16) + columnDifference(sheet, 8, 24, 128, 16), 0)
        << "the strip is only 16 pixels long; it should wave over 32";
    freeSurface(sheet);
    Surface *back = loadGFX("back", 0, 0, 0, 0);
    expectSeamless(back, 0, surfaceWidth(back), 0, surfaceHeight(back), "background");
    freeSurface(back);
}

TEST_F(GfxAssets, FontGlyphsAreInkedOutlinedAndBright) {
    struct FontCase {
        const char *name;
        int size;
    };
    const FontCase fonts[] = {{"font", 8}, {"fontbig", 16}};
    for (const FontCase &f : fonts) {
        Surface *s = loadGFX(f.name, 0, 0, 0, 0);
        int columns = surfaceWidth(s) / f.size;
        ASSERT_GE(columns * (surfaceHeight(s) / f.size), 95) << f.name << " lacks glyphs up to '~'";
        for (int c = 32; c <= 126; c++) {
            int n = c - 32, x0 = (n % columns) * f.size, y0 = (n / columns) * f.size;
            int ink = f.size * f.size - magentaIn(s, x0, y0, f.size, f.size);
            if (c == ' ') {
                EXPECT_EQ(ink, 0) << f.name << ": the space must be blank";
                continue;
            }
            // texts are not tinted: every glyph needs light ink for dark screens and a dark
            // outline for the bright play field
            bool bright = false, dark = false;
            for (int y = y0; y < y0 + f.size; y++)
                for (int x = x0; x < x0 + f.size; x++) {
                    if (isMagenta(s, x, y)) continue;
                    int l = luma(s, x, y);
                    bright |= l > 180;
                    dark |= l < 50;
                }
            EXPECT_TRUE(ink > 0 && bright && dark) << f.name << ": glyph '" << static_cast<char>(c) << "'";
        }
        freeSurface(s);
    }
}

}  // namespace
