// The port's screenshot tool: a picture made here, enlarged by shotpng, must come back as PNG
// with each pixel a square of the factor's size; a factor or picture it cannot take is one
// message naming it and no file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/bmp.h"
#include "gfx/png.h"

namespace {

const char *const SHOTPNG = GLUMP_BUILD_DIR "/tools/shotpng/shotpng";

class ShotPng : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        char pattern[] = "/tmp/test_shotpngXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    void writeBmp(const std::string &name, const std::vector<uint32_t> &rgb, int w, int h) {
        std::vector<unsigned char> file = encodeBmp(rgb.data(), w, h);
        std::ofstream(dir + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char *>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    // the tool's status, its standard error kept in `err`
    int run(const std::string &args) {
        std::string command = std::string(SHOTPNG) + " " + args + " 2>" + dir + "/err";
        int status = std::system(command.c_str());
        std::ifstream in(dir + "/err");
        err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string err;
};

}  // namespace

TEST_F(ShotPng, EachPixelBecomesASquare) {
    // three by two, every pixel its own colour, so a shifted or smoothed copy shows
    const std::vector<uint32_t> rgb = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0xFFFFFF, 0x000000};
    writeBmp("in.bmp", rgb, 3, 2);
    for (int factor : {1, 2, 3}) {
        std::string out = dir + "/out" + std::to_string(factor) + ".png";
        ASSERT_EQ(run(std::to_string(factor) + " " + dir + "/in.bmp " + out), 0) << err;
        Picture pic;
        std::string why;
        ASSERT_TRUE(readPng(out, pic, why)) << why;
        ASSERT_EQ(pic.w, 3 * factor);
        ASSERT_EQ(pic.h, 2 * factor);
        for (int y = 0; y < pic.h; y++)
            for (int x = 0; x < pic.w; x++)
                EXPECT_EQ(pic.px[static_cast<size_t>(y) * pic.w + x] & 0xFFFFFF, rgb[(y / factor) * 3 + x / factor])
                    << "factor " << factor << " at " << x << "," << y;
    }
}

TEST_F(ShotPng, RefusesWhatItCannotTake) {
    writeBmp("in.bmp", std::vector<uint32_t>(4 * 4, 0x123456), 4, 4);
    writeBmp("wide.bmp", std::vector<uint32_t>(1024, 0x123456), 1024, 1);
    std::ofstream(dir + "/junk.bmp") << "not a picture";
    struct Case {
        std::string args, says;
    } cases[] = {
        {"0 " + dir + "/in.bmp", "the factor must be 1 to 8, not 0"},
        {"9 " + dir + "/in.bmp", "the factor must be 1 to 8, not 9"},
        {"2x " + dir + "/in.bmp", "the factor must be 1 to 8, not 2x"},
        {"2 " + dir + "/junk.bmp", dir + "/junk.bmp: "},
        {"2 " + dir + "/missing.bmp", dir + "/missing.bmp: "},
        {"5 " + dir + "/wide.bmp", "over 4096 pixels"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run(c.args + " " + dir + "/out.png"), 1) << c.args;
        EXPECT_EQ(err.rfind("shotpng: ", 0), 0u) << c.args << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << ": " << err;
        EXPECT_NE(access((dir + "/out.png").c_str(), F_OK), 0) << c.args;
    }
}
