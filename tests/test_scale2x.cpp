// Scale2X at the edges of its equality rules, in the 16-bit and the 3-byte modes: line ends,
// corners and T-junctions, neighbourhoods where only one pair of opposite neighbours differs,
// colours that differ in one bit or one byte only, and the borders of the picture, where a
// missing neighbour is the centre pixel itself. Only the public scaler is used.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gfx/scalers.h"
#include "gfx/surface.h"
#include "gfx/video.h"

namespace {

enum { W = 320, H = 240 };

struct Depth {
    const char *name;
    const PixelFormat *format;
    // the pixel values of the letters used in the pictures below: '.' is black, so that a
    // border read as black would show; x and w differ from X in a single bit (16-bit) or a
    // single byte (3-byte) only
    std::map<char, uint32_t> colour;
};

const Depth DEPTHS[] = {
    {"16-bit", &FORMAT_RGB565,
     {{'.', 0x0000}, {'X', 0x8410}, {'x', 0x8411}, {'w', 0x8430}, {'Y', 0xF800}, {'Z', 0x07E0},
      {'V', 0x001F}}},
    {"3-byte", &FORMAT_RGB888,
     {{'.', 0x000000}, {'X', 0x102030}, {'x', 0x112030}, {'w', 0x102031}, {'Y', 0xFF0000},
      {'Z', 0x00FF00}, {'V', 0x0000FF}}},
};

class Scale2XEdges : public ::testing::TestWithParam<Depth> {
protected:
    int bytes = 2;

    void SetUp() override {
        const Depth &d = GetParam();
        screen = createSurface(W, H, d.format);
        fscreen = createSurface(2 * W, 2 * H, d.format);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(fscreen, nullptr);
        bytes = screen->format->bytesPerPixel;
        ASSERT_EQ(bytes, d.format->bitsPerPixel / 8);
        fill('.');
    }
    void TearDown() override {
        freeSurface(screen);
        freeSurface(fscreen);
        screen = fscreen = nullptr;
    }

    uint32_t colour(char c) const { return GetParam().colour.at(c); }

    static uint8_t *at(Surface *s, int x, int y) {
        return static_cast<uint8_t *>(s->pixels) + y * s->pitch + x * s->format->bytesPerPixel;
    }
    void put(int x, int y, uint32_t v) {
        uint8_t *p = at(screen, x, y);
        if (bytes == 2)
            *reinterpret_cast<uint16_t *>(p) = static_cast<uint16_t>(v);
        else
            for (int k = 0; k < 3; k++) p[k] = static_cast<uint8_t>(v >> (8 * k));
    }
    static uint32_t get(Surface *s, int x, int y) {
        const uint8_t *p = at(s, x, y);
        if (s->format->bytesPerPixel == 2) return *reinterpret_cast<const uint16_t *>(p);
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    void fill(char c) {
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) put(x, y, colour(c));
    }
    // the 2 x 2 block made of source pixel (x, y), as letters
    std::string block(int x, int y) const {
        std::string out;
        for (int dy = 0; dy < 2; dy++)
            for (int dx = 0; dx < 2; dx++) {
                uint32_t v = get(fscreen, 2 * x + dx, 2 * y + dy);
                char letter = '?';
                for (const auto &kv : GetParam().colour)
                    if (kv.second == v) letter = kv.first;
                out += letter;
            }
        return out;
    }
};

// A 3 x 3 neighbourhood, centre in the middle, and the block the centre becomes (top row, then
// bottom row). Only the four neighbours that share an edge with the centre count.
struct Neighbourhood {
    const char *name;
    const char *rows[3];
    const char *block;
};

TEST_P(Scale2XEdges, NeighbourhoodsInsideThePicture) {
    static const Neighbourhood cases[] = {
        {"a single dot becomes a block", {"...", ".X.", "..."}, "XXXX"},
        {"a hole stays a hole", {"XXX", "X.X", "XXX"}, "...."},
        {"the last pixel of a line", {"...", "XX.", "..."}, "XXXX"},
        {"just past a line's end", {"...", "X..", "..."}, "...."},
        {"below a vertical line's end: only above and below differ", {".X.", "...", "..."}, "...."},
        {"under a bar, left and right alike: nothing fills", {".X.", "X.X", "..."}, "...."},
        {"beside a bar, above and below alike: nothing fills", {".X.", "X..", ".X."}, "...."},
        {"a corner above-left fills its quarter", {".X.", "X..", "..."}, "X..."},
        {"a corner above-right", {".X.", "..X", "..."}, ".X.."},
        {"a corner below-left", {"...", "X..", ".X."}, "..X."},
        {"a corner below-right", {"...", "..X", ".X."}, "...X"},
        {"the centre of a T-junction", {".X.", "XXX", "..."}, "XXXX"},
        {"inside the T-junction, under its bar beside the stem", {"XXX", "..X", "..."}, ".X.."},
        {"the foot of a T's stem", {".X.", ".X.", "..."}, "XXXX"},
        {"two colours meet on a diagonal", {".Y.", "Y.Z", ".Z."}, "Y..Z"},
        {"four different neighbours", {".Y.", "V.Z", ".X."}, "...."},
        {"a neighbour one bit or byte off is another colour", {".X.", "x..", "..."}, "...."},
        {"the same in the other channel", {".X.", "w..", "..."}, "...."},
        {"near colours on both sides", {".x.", "x.X", ".X."}, "x..X"},
    };
    for (const Neighbourhood &c : cases) {
        SCOPED_TRACE(c.name);
        fill('.');
        for (int r = 0; r < 3; r++)
            for (int k = 0; k < 3; k++) put(99 + k, 99 + r, colour(c.rows[r][k]));
        Scale2X();
        EXPECT_EQ(block(100, 100), c.block);
    }
}

// A dot at the border: beyond the picture lies the dot's own colour, as if the picture went on
// repeating its edge.
struct BorderCase {
    const char *name;
    int x, y;
    const char *block;
};

TEST_P(Scale2XEdges, TheBorderRepeatsTheCentre) {
    static const BorderCase cases[] = {
        {"top-left corner", 0, 0, "XXX."},
        {"top-right corner", W - 1, 0, "XX.X"},
        {"bottom-left corner", 0, H - 1, "X.XX"},
        {"bottom-right corner", W - 1, H - 1, ".XXX"},
        {"top edge", 160, 0, "XXXX"},
        {"bottom edge", 160, H - 1, "XXXX"},
        {"left edge", 0, 120, "XXXX"},
        {"right edge", W - 1, 120, "XXXX"},
    };
    for (const BorderCase &c : cases) {
        SCOPED_TRACE(c.name);
        fill('.');
        put(c.x, c.y, colour('X'));
        Scale2X();
        EXPECT_EQ(block(c.x, c.y), c.block);
    }
}

// The rule itself, pixel by pixel, over a picture of black and three near colours in a fixed
// scatter: every case of equal and unequal neighbours occurs, at the borders too.
TEST_P(Scale2XEdges, EveryPixelFollowsTheRule) {
    const char letters[] = {'.', 'X', 'x', 'w'};
    uint32_t seed = 12345;
    std::vector<uint32_t> src(W * H);
    for (uint32_t &v : src) {
        seed = seed * 1103515245u + 12345u;
        v = colour(letters[(seed >> 16) % 4]);
    }
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) put(x, y, src[y * W + x]);
    Scale2X();
    auto p = [&](int x, int y) { return src[y * W + x]; };
    int wrong = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            uint32_t e = p(x, y);
            uint32_t b = y > 0 ? p(x, y - 1) : e, h = y < H - 1 ? p(x, y + 1) : e;
            uint32_t d = x > 0 ? p(x - 1, y) : e, f = x < W - 1 ? p(x + 1, y) : e;
            uint32_t want[4] = {e, e, e, e};
            if (b != h && d != f) {
                want[0] = d == b ? d : e;
                want[1] = b == f ? f : e;
                want[2] = d == h ? d : e;
                want[3] = h == f ? f : e;
            }
            for (int k = 0; k < 4; k++) {
                uint32_t got = get(fscreen, 2 * x + (k & 1), 2 * y + (k >> 1));
                if (got != want[k] && wrong++ < 5)
                    ADD_FAILURE() << "source (" << x << ", " << y << ") corner " << k;
            }
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, Scale2XEdges, ::testing::ValuesIn(DEPTHS),
                         [](const ::testing::TestParamInfo<Depth> &i) {
                             return std::string(i.param.format->bitsPerPixel == 16 ? "Bits16" : "Bytes3");
                         });

}  // namespace
