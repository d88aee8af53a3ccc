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
    std::vector<unsigned char> bmpWithMagenta() {
        SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 24, 0xFF0000, 0xFF00, 0xFF, 0);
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

}  // namespace
