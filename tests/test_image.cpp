#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/archive.h"
#include "gfx/image.h"
#include "gfx/video.h"
#include "qpk_fixture.h"

namespace {

class Image : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SDL_Init(SDL_INIT_VIDEO);
        screen = SDL_SetVideoMode(320, 240, 16, SDL_SWSURFACE);
        gfxInitColors();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    static SDL_Surface *tile16(int magentaPixels) {
        SDL_Surface *s = createImage(16, 16, 1);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 200, 30));
        for (int i = 0; i < magentaPixels; i++) {
            SDL_Rect r = {static_cast<Sint16>(i), 15, 1, 1};
            SDL_FillRect(s, &r, SDL_MapRGB(s->format, 255, 0, 255));
        }
        return s;
    }
    static bool keyed(SDL_Surface *s) { return (s->flags & SDL_SRCCOLORKEY) != 0; }
};

TEST_F(Image, SixteenBitPiecesKeepTheirKeyOnlyWhenTheyShowMagenta) {
    const int cases[] = {0, 1, 16};
    for (int pixels : cases) {
        SDL_Surface *s = tile16(pixels);
        setColorKeyMagenta(s);
        EXPECT_EQ(keyed(s), pixels > 0) << pixels << " magenta pixels";
        if (pixels) {
            EXPECT_EQ(s->format->colorkey, SDL_MapRGB(s->format, 255, 0, 255));
        }
        freeSurface(s);
    }
}

TEST_F(Image, PalettedPicturesKeyTheMatchingIndexOrIndexZero) {
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
    SDL_Color colours[3] = {{1, 2, 3, 0}, {255, 0, 255, 0}, {255, 0, 255, 0}};
    SDL_SetColors(s, colours, 0, 3);
    setColorKey(s, 255, 0, 255);
    EXPECT_TRUE(keyed(s));
    EXPECT_EQ(s->format->colorkey, 1u);
    setColorKey(s, 9, 9, 9);
    EXPECT_EQ(s->format->colorkey, 0u);
    SDL_FreeSurface(s);
}

TEST_F(Image, CreatedImagesAreBlackInTheScreenFormat) {
    SDL_Surface *s = createImage(5, 3, 0);
    EXPECT_EQ(s->format->BitsPerPixel, screen->format->BitsPerPixel);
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
    // SDL saves 8 and 24 bits; a 32-bit picture is written here, all magenta
    static std::vector<unsigned char> bmp32() {
        std::vector<unsigned char> b(14 + 40 + 8 * 8 * 4, 0);
        // {offset, value, bytes}: magic, file size, pixel offset, header size, width, height,
        // planes, bits per pixel
        const uint32_t fields[][3] = {{0, 'B' | 'M' << 8, 2}, {2, static_cast<uint32_t>(b.size()), 4},
                                      {10, 54, 4}, {14, 40, 4}, {18, 8, 4}, {22, 8, 4},
                                      {26, 1, 2},  {28, 32, 2}};
        for (const auto &f : fields)
            for (uint32_t i = 0; i < f[2]; i++)
                b[f[0] + i] = static_cast<unsigned char>(f[1] >> (8 * i));
        for (size_t p = 54; p < b.size(); p += 4) b[p] = b[p + 2] = 255;
        return b;
    }
    std::vector<unsigned char> bmpWithMagenta(int bits = 24) {
        if (bits == 32) return bmp32();
        SDL_Surface *s = bits == 8 ? SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0)
                                   : SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, bits, 0xFF0000,
                                                          0xFF00, 0xFF, 0);
        SDL_Color magenta = {255, 0, 255, 0};
        if (bits == 8) SDL_SetColors(s, &magenta, 0, 1);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 255));
        std::string path = dir + "/pic.bmp";
        SDL_SaveBMP(s, path.c_str());
        SDL_FreeSurface(s);
        std::vector<unsigned char> bytes;
        FILE *f = std::fopen(path.c_str(), "rb");
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
        return bytes;
    }
};

TEST_F(ImageArchive, LoadsKeyedAndUnkeyedInTheScreenFormat) {
    writeArchive("pic.bmp", bmpWithMagenta());
    SDL_Surface *plain = loadGFX("pic", 0, 0, 0, 0);
    SDL_Surface *keyedPic = loadGFX("pic", 1, 255, 0, 255);
    EXPECT_FALSE(keyed(plain));
    EXPECT_TRUE(keyed(keyedPic));
    EXPECT_EQ(plain->format->BitsPerPixel, 16);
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

// Headers SDL decodes into surfaces its converters and blitters then crash on, and sizes no
// picture of ours has: each is an undecodable picture, never a crash.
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
    const Case cases[] = {{8, false}, {24, false}, {32, false}, {24, true}};
    for (const Case &c : cases) {
        std::vector<unsigned char> bytes = bmpWithMagenta(c.bits);
        if (c.topDown) setLE(bytes, 22, static_cast<uint32_t>(-8), 4);
        writeArchive("pic.bmp", bytes);
        SDL_Surface *s = loadGFX("pic", 1, 255, 0, 255);
        EXPECT_EQ(s->w, 8) << c.bits;
        EXPECT_TRUE(keyed(s)) << c.bits;
        freeSurface(s);
    }
}

}  // namespace
