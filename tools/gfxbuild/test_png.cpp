// The icon PNGs read back by a decoder written here from the file format: chunk order and CRCs,
// the header, and every pixel of the inflated rows, with magenta turned fully transparent.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "png.h"

namespace {

struct Chunk {
    std::string type;
    std::vector<unsigned char> data;
    bool crcOk;
};

uint32_t readBE(const unsigned char *p) {
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// the chunks after the signature; empty when the signature is wrong or a chunk is cut off
std::vector<Chunk> chunksOf(const std::vector<unsigned char> &file) {
    static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<Chunk> chunks;
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) return chunks;
    size_t at = 8;
    while (at + 12 <= file.size()) {
        uint32_t length = readBE(&file[at]);
        if (at + 12 + length > file.size()) return {};
        Chunk c;
        c.type.assign(file.begin() + at + 4, file.begin() + at + 8);
        c.data.assign(file.begin() + at + 8, file.begin() + at + 8 + length);
        uLong crc = crc32(0L, &file[at + 4], 4 + length);
        c.crcOk = crc == readBE(&file[at + 8 + length]);
        chunks.push_back(c);
        at += 12 + length;
    }
    if (at != file.size()) return {};
    return chunks;
}

Canvas sample() {
    Canvas c = makeCanvas(3, 2, MAGENTA);
    putPixel(c, 0, 0, 0x123456);
    putPixel(c, 2, 0, 0xFFFFFF);
    putPixel(c, 1, 1, 0x000000);
    putPixel(c, 2, 1, 0xFE00FF);  // one step from magenta: opaque
    return c;
}

TEST(Png, ChunksComeInOrderWithTheirChecksums) {
    std::vector<Chunk> chunks = chunksOf(encodePNG(sample()));
    ASSERT_EQ(chunks.size(), 3u);
    const char *order[] = {"IHDR", "IDAT", "IEND"};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(chunks[i].type, order[i]);
        EXPECT_TRUE(chunks[i].crcOk) << order[i];
    }
    const std::vector<unsigned char> &h = chunks[0].data;
    ASSERT_EQ(h.size(), 13u);
    EXPECT_EQ(readBE(&h[0]), 3u);
    EXPECT_EQ(readBE(&h[4]), 2u);
    // 8 bits a channel, RGBA, deflate, adaptive filters, no interlace
    EXPECT_EQ(std::vector<unsigned char>(h.begin() + 8, h.end()),
              (std::vector<unsigned char>{8, 6, 0, 0, 0}));
    EXPECT_TRUE(chunks[2].data.empty());
}

TEST(Png, RowsHoldEveryPixelWithMagentaClear) {
    std::vector<Chunk> chunks = chunksOf(encodePNG(sample()));
    ASSERT_EQ(chunks.size(), 3u);
    std::vector<unsigned char> rows(2 * (1 + 3 * 4));
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &size, chunks[1].data.data(), chunks[1].data.size()), Z_OK);
    ASSERT_EQ(size, rows.size());
    const std::vector<unsigned char> expected = {
        0, 0x12, 0x34, 0x56, 255, 0, 0, 0, 0, 255, 255, 255, 255,
        0, 0, 0, 0, 0, 0, 0, 0, 255, 0xFE, 0, 0xFF, 255};
    EXPECT_EQ(rows, expected);
}

TEST(Png, WrittenFileIsTheEncodedBytes) {
    std::string path = ::testing::TempDir() + "/glump_icon.png";
    ASSERT_TRUE(writePNG(path, sample()));
    FILE *f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> bytes(4096);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(bytes, encodePNG(sample()));
    EXPECT_FALSE(writePNG("/nonexistent-folder/icon.png", sample()));
}

}  // namespace
