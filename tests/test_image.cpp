#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/archive.h"
#include "gfx/image.h"
#include "gfx/surface.h"
#include "gfx/video.h"
#include "bmp_fixture.h"
#include "qpk_fixture.h"

namespace {

class Image : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        screen = createSurface(320, 240, &FORMAT_RGB565);
        gfxInitColors();
    }
    static void TearDownTestSuite() {
        freeSurface(screen);
        screen = nullptr;
    }

    static Surface *tile16(int magentaPixels) {
        Surface *s = createImage(16, 16, 1);
        fillSurface(s, 0, 0, 16, 16, mapRGB(s->format, 10, 200, 30));
        for (int i = 0; i < magentaPixels; i++) fillSurface(s, i, 15, 1, 1, mapRGB(s->format, 255, 0, 255));
        return s;
    }
    static bool keyed(Surface *s) { return s->keyed != 0; }
};

TEST_F(Image, SixteenBitPiecesKeepTheirKeyOnlyWhenTheyShowMagenta) {
    const int cases[] = {0, 1, 16};
    for (int pixels : cases) {
        Surface *s = tile16(pixels);
        setColorKeyMagenta(s);
        EXPECT_EQ(keyed(s), pixels > 0) << pixels << " magenta pixels";
        if (pixels) {
            EXPECT_EQ(s->colorkey, mapRGB(s->format, 255, 0, 255));
        }
        freeSurface(s);
    }
}

// A paletted picture is keyed on the colour of the first palette entry that matches the key, else
// of entry 0; only the entries the file gives count, never the black of those it leaves out.
TEST_F(Image, PalettedPicturesKeyTheMatchingEntryOrEntryZero) {
    struct Case {
        const char *what;
        int r, g, b;
        uint32_t keyRgb;
    };
    const Case cases[] = {{"magenta, entries 1 and 2", 255, 0, 255, 0xFF00FF},
                          {"no entry", 9, 9, 9, 0x405060},
                          {"black, an entry the file leaves out", 0, 0, 0, 0x405060}};
    // indices 0..3 on the first row: 3 lies beyond the palette and shows black
    const std::vector<uint32_t> indices = {0, 1, 2, 3, 0, 0, 0, 0};
    std::vector<unsigned char> bmp =
        makeBmp({8, false, {}, {0x405060, 0xFF00FF, 0xFF00FF}}, 4, 2, indices);
    for (const Case &c : cases) {
        Surface *s = decodeImage(bmp.data(), static_cast<int32_t>(bmp.size()), 1, c.r, c.g, c.b);
        ASSERT_NE(s, nullptr) << imageError();
        EXPECT_TRUE(keyed(s)) << c.what;
        EXPECT_EQ(s->colorkey, mapRGB(s->format, c.keyRgb >> 16, c.keyRgb >> 8 & 0xFF, c.keyRgb & 0xFF))
            << c.what;
        EXPECT_EQ(getPixel(s, 1, 0), mapRGB(s->format, 255, 0, 255));
        EXPECT_EQ(getPixel(s, 2, 0), mapRGB(s->format, 255, 0, 255));
        EXPECT_EQ(getPixel(s, 3, 0), 0u);
        freeSurface(s);
    }
}

TEST_F(Image, CreatedImagesAreBlackInTheScreenFormat) {
    Surface *s = createImage(5, 3, 0);
    EXPECT_EQ(s->format, screen->format);
    EXPECT_FALSE(keyed(s));
    int r, g, b;
    readPixel(s, 4, 2, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);
    freeSurface(s);
}

// An archive holding one BMP, written next to the test
class ImageArchive : public Image {
  protected:
    std::string dir;
    void SetUp() override {
        dir = makeTempFolder();
        setArchiveFolder(dir.c_str());
    }
    void TearDown() override {
        closeArchives();
        setArchiveFolder("./data");
        std::system(("rm -rf " + dir).c_str());
    }
    void writeArchive(const char *key, const std::vector<unsigned char> &data) {
        ASSERT_TRUE(writeQpk(dir + "/gfx.qpk", {{key, data}}));
        closeArchives();
        openArchives();
    }
    // an 8 x 8 picture, all magenta, of 8 (a palette of 256 entries, as SDL saved them), 16,
    // 24 or 32 bits
    static std::vector<unsigned char> bmpWithMagenta(int bits = 24) {
        struct Depth {
            int bits;
            uint32_t magenta;
        };
        const Depth depths[] = {{8, 0}, {16, 0x7C1F}, {24, 0xFF00FF}, {32, 0xFF00FF}};
        BmpLayout layout = {bits};
        if (bits == 8) layout.palette.assign(256, 0);
        if (bits == 8) layout.palette[0] = 0xFF00FF;
        uint32_t magenta = 0;
        for (const Depth &d : depths)
            if (d.bits == bits) magenta = d.magenta;
        return makeBmp(layout, 8, 8, std::vector<uint32_t>(64, magenta));
    }
};

TEST_F(ImageArchive, LoadsKeyedAndUnkeyedInTheScreenFormat) {
    writeArchive("pic.bmp", bmpWithMagenta());
    Surface *plain = loadGFX("pic", 0, 0, 0, 0);
    Surface *keyedPic = loadGFX("pic", 1, 255, 0, 255);
    EXPECT_FALSE(keyed(plain));
    EXPECT_TRUE(keyed(keyedPic));
    EXPECT_EQ(plain->format->bitsPerPixel, 16);
    freeSurface(plain);
    freeSurface(keyedPic);
}

TEST_F(ImageArchive, MissingOrBrokenPicturesEndTheGame) {
    writeArchive("pic.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
    EXPECT_EXIT(loadGFX("logo", 1, 255, 0, 255), ::testing::ExitedWithCode(1),
                "Error loading gfx file: logo");
    // the undecodable bytes are kept in the working folder for a bug report
    EXPECT_EXIT(
        {
            if (chdir(dir.c_str()) == 0) loadGFX("pic", 1, 255, 0, 255);
        },
        ::testing::ExitedWithCode(1), "Unable to load bitmap");
    FILE *dump = std::fopen((dir + "/fuu.xxx").c_str(), "rb");
    ASSERT_NE(dump, nullptr);
    char bytes[16] = {0};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, dump), 9u);
    std::fclose(dump);
    EXPECT_STREQ(bytes, "not a bmp");
}

void setLE(std::vector<unsigned char> &bytes, size_t at, uint32_t v, int width) {
    for (int i = 0; i < width; i++) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Headers SDL's reader once decoded into surfaces its converters and blitters then crashed on,
// and sizes no picture of ours has: each is an undecodable picture, never a crash.
TEST_F(ImageArchive, PicturesOfAnUnusableDepthOrSizeAreUndecodable) {
    enum { WIDTH = 18, HEIGHT = 22, BITS = 28 };
    struct Case {
        const char *what;
        size_t at;
        uint32_t value;
        int width;
    };
    const Case cases[] = {{"3585 bits per pixel", BITS, 3585, 2},
                          {"4 bits per pixel", BITS, 4, 2},
                          {"height -2^31", HEIGHT, 0x80000000u, 4},
                          {"height 0", HEIGHT, 0, 4},
                          {"width 4097", WIDTH, 4097, 4},
                          {"width -8", WIDTH, static_cast<uint32_t>(-8), 4}};
    for (const Case &c : cases) {
        std::vector<unsigned char> bytes = bmpWithMagenta();
        setLE(bytes, c.at, c.value, c.width);
        writeArchive("pic.bmp", bytes);
        EXPECT_EXIT(
            {
                if (chdir(dir.c_str()) == 0)
                    blitImage(loadGFX("pic", 1, 255, 0, 255), 0, 0, screen);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "Unable to load bitmap")
            << c.what;
        // the bytes are kept for a bug report, as for any undecodable picture
        FILE *dump = std::fopen((dir + "/fuu.xxx").c_str(), "rb");
        EXPECT_NE(dump, nullptr) << c.what;
        if (dump) std::fclose(dump);
        std::remove((dir + "/fuu.xxx").c_str());
    }
}

TEST_F(ImageArchive, EveryUsableDepthAndATopDownPictureLoad) {
    struct Case {
        int bits;
        bool topDown;
    };
    const Case cases[] = {{8, false}, {16, false}, {24, false}, {32, false}, {24, true}};
    for (const Case &c : cases) {
        std::vector<unsigned char> bytes = bmpWithMagenta(c.bits);
        if (c.topDown) setLE(bytes, 22, static_cast<uint32_t>(-8), 4);
        writeArchive("pic.bmp", bytes);
        Surface *s = loadGFX("pic", 1, 255, 0, 255);
        EXPECT_EQ(s->w, 8) << c.bits;
        EXPECT_TRUE(keyed(s)) << c.bits;
        // every pixel is the key, so nothing of the picture is drawn
        EXPECT_EQ(getPixel(s, 7, 7), s->colorkey) << c.bits;
        freeSurface(s);
    }
}

}  // namespace
