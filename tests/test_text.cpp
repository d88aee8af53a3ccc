#include <gtest/gtest.h>

#include <string>

#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/surface.h"
#include "gfx/video.h"

namespace {

// Fonts whose glyph for character c is a solid cell of red value c, so a row of pixels reads
// back as the text that was drawn there.
class Text : public ::testing::Test {
  protected:
    static Font small, big;

    static void SetUpTestSuite() {
        // 24 bits, so every glyph's red value reads back exactly
        screen = createSurface(320, 240, &FORMAT_RGB888);
        small = makeFont(8, 16 * 8 + 5, 6 * 8 + 3);
        big = makeFont(16, 16 * 16, 6 * 16);
    }
    static void TearDownTestSuite() {
        freeSurface(screen);
        screen = nullptr;
    }

    static Font makeFont(int size, int w, int h) {
        Surface *sheet = createSurface(w, h, screen->format);
        fillSurface(sheet, 0, 0, w, h, mapRGB(sheet->format, 255, 0, 255));
        for (int c = 32; c < 128; c++) {
            int n = c - 32;
            if (c != ' ')
                fillSurface(sheet, (n % 16) * size, (n / 16) * size, size, size,
                            mapRGB(sheet->format, c, 100, 0));
        }
        Font f = createFont(sheet, size, size);
        freeSurface(sheet);
        return f;
    }

    void SetUp() override { fillSurface(screen, 0, 0, 320, 240, 0); }

    // the characters drawn along row y, '.' where nothing was drawn
    static std::string rowAt(int y) {
        std::string s;
        for (int x = 0; x < 320; x++) {
            int r, g, b;
            readPixel(screen, x, y, &r, &g, &b);
            s += g == 100 ? static_cast<char>(r) : '.';
        }
        return s;
    }
    static int firstInk(int y) { return static_cast<int>(rowAt(y).find_first_not_of('.')); }
};

Font Text::small;
Font Text::big;

TEST_F(Text, CutsOnlyWholeCellsOfTheSheet) {
    int n = 0;
    while (small[n]) n++;
    EXPECT_EQ(n, 16 * 6);
}

TEST_F(Text, CentredAndRightAlignedPlacement) {
    drawTextCenterAt(screen, "ABCDE", 0, small);
    EXPECT_EQ(firstInk(0), 140);
    drawTextCenterAt(screen, "ABCDE", 20, big);
    EXPECT_EQ(firstInk(20), 120);
    // 21 big glyphs start at -8: the first one still shows its right half
    drawTextCenterAt(screen, "ABCDEFGHIJKLMNOPQRSTU", 40, big);
    EXPECT_EQ(rowAt(40).substr(0, 9), std::string(8, 'A') + "B");
    drawTextRightAt(screen, "123", 312, 60, small);
    EXPECT_EQ(firstInk(60), 288);
    EXPECT_EQ(rowAt(60).substr(288, 25), std::string(8, '1') + std::string(8, '2') + std::string(8, '3') + ".");
}

TEST_F(Text, GlyphsWhollyLeftOfTheTargetAreSkipped) {
    drawTextAt(screen, "AB", -8, 0, small);
    EXPECT_EQ(rowAt(0).substr(0, 9), std::string(8, 'B') + ".");
    drawTextAt(screen, "AB", -7, 10, small);
    EXPECT_EQ(rowAt(10).substr(0, 10), "A" + std::string(8, 'B') + ".");
}

TEST_F(Text, PartialTextsStopAtTheirCountOrTheirEnd) {
    drawTextNAt(screen, "ABCDEF", 2, 0, 0, small);
    EXPECT_EQ(rowAt(0).substr(0, 17), std::string(8, 'A') + std::string(8, 'B') + ".");
    drawTextNAt(screen, "AB", 40, 0, 10, small);
    EXPECT_EQ(rowAt(10).substr(0, 17), std::string(8, 'A') + std::string(8, 'B') + ".");
    drawTextNAt(screen, "AB", 0, 0, 20, small);
    EXPECT_EQ(firstInk(20), -1);
}

// one character per glyph column, sampled at each glyph's left edge
std::string cellsFrom(const std::string &row, int x, int count) {
    std::string s;
    for (int i = 0; i < count; i++) s += row[x + 8 * i];
    return s;
}

TEST_F(Text, NumbersAlignRightInTheirField) {
    struct Case {
        int number, x, width, pad;
        int from;  // first column to read
        const char *cells;
    } cases[] = {
        {42, 80, 8, 1, 80, "00000042."},
        {42, 80, 8, 0, 80, "......42."},
        {1234567, 80, 4, 0, 56, "1234567."},
        {42, 80, 12, 1, 80, "00000000..42."},
        {-42, 80, 6, 1, 80, "000-42."},
        {7, 80, 0, 1, 72, ".7."},
    };
    int y = 0;
    for (const Case &c : cases) {
        drawNumberAt(screen, c.number, c.x, y, c.width, c.pad, small);
        std::string cells = c.cells;
        EXPECT_EQ(cellsFrom(rowAt(y), c.from, static_cast<int>(cells.size())), cells)
            << c.number << " width " << c.width << " pad " << c.pad;
        y += 10;
    }
}

}  // namespace
