#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/archive.h"
#include "qpk_fixture.h"

namespace {

typedef std::vector<unsigned char> Bytes;

struct Item {
    std::string name;  // stored verbatim in the 32-byte field, may fill it completely
    std::string data;
};

void setU32(Bytes &out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) out[at + i] = (v >> (8 * i)) & 0xFF;
}

Bytes buildArchive(const std::vector<Item> &items) {
    Bytes out = {'Q', 'P', 'K', static_cast<unsigned char>(items.size() - 1)};
    out.resize(4 + 44 * items.size());
    for (size_t i = 0; i < items.size(); i++) {
        uLongf len = compressBound(items[i].data.size());
        Bytes packed(len);
        compress(packed.data(), &len, reinterpret_cast<const Bytef *>(items[i].data.data()),
                 items[i].data.size());
        size_t e = 4 + 44 * i;
        std::memcpy(&out[e], items[i].name.data(), std::min<size_t>(32, items[i].name.size()));
        setU32(out, e + 32, out.size());
        setU32(out, e + 36, items[i].data.size());
        setU32(out, e + 40, len);
        out.insert(out.end(), packed.begin(), packed.begin() + len);
    }
    return out;
}

class Archive : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/qpktestXXXXXX";
        dir = mkdtemp(tmpl);
        setArchiveFolder(dir.c_str());
    }
    void TearDown() override {
        closeArchives();
        setArchiveFolder("./data");
        std::system(("rm -rf " + dir).c_str());
    }
    void write(const char *archive, const Bytes &bytes) {
        FILE *f = std::fopen((dir + "/" + archive + ".qpk").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string fetch(int archive, const char *name, const char *ext) {
        int32_t size = -1;
        unsigned char *data = loadQPKFile(archive, name, ext, &size);
        if (!data) return "<none>";
        std::string s(reinterpret_cast<char *>(data), size);
        std::free(data);
        return s;
    }
};

TEST_F(Archive, FindsEntriesByExactKeyFirstMatchWins) {
    write("gfx", buildArchive({{"logo.bmp", "first"},
                               {"logo.bmp", "second"},
                               {"back.bmp", std::string(5000, 'x')},
                               {std::string(27, 'n') + ".bmpX", "long"}}));
    openArchives();
    EXPECT_EQ(fetch(QPK_GFX, "logo", "bmp"), "first");
    EXPECT_EQ(fetch(QPK_GFX, "back", "bmp"), std::string(5000, 'x'));
    EXPECT_EQ(fetch(QPK_GFX, "Logo", "bmp"), "<none>");
    EXPECT_EQ(fetch(QPK_GFX, "logo", "BMP"), "<none>");
    EXPECT_EQ(fetch(QPK_GFX, "nothere", "bmp"), "<none>");
    // a 32-byte stored name reads as its first 31 characters
    EXPECT_EQ(fetch(QPK_GFX, std::string(27, 'n').c_str(), "bmp"), "long");
    EXPECT_EQ(fetch(QPK_GFX, (std::string(27, 'n') + ".bmpX").c_str(), ""), "<none>");
}

TEST_F(Archive, CountByteCoversOneToTwoHundredFiftySixEntries) {
    std::vector<Item> items;
    for (int i = 0; i < 256; i++) items.push_back({"e" + std::to_string(i) + ".wav", std::to_string(i)});
    write("sound", buildArchive(items));
    write("maps", buildArchive({{"only.bin", "one"}}));
    openArchives();
    EXPECT_EQ(fetch(QPK_SOUND, "e0", "wav"), "0");
    EXPECT_EQ(fetch(QPK_SOUND, "e255", "wav"), "255");
    EXPECT_EQ(fetch(QPK_MAPS, "only", "bin"), "one");
}

TEST_F(Archive, BrokenArchivesYieldNothing) {
    Bytes good = buildArchive({{"a.mod", "alpha"}, {"b.mod", "beta"}});
    struct Case {
        const char *what;
        Bytes bytes;
    };
    Bytes badMagic = good;
    badMagic[0] = 'X';
    Bytes cutDirectory(good.begin(), good.begin() + 4 + 44 + 20);
    Bytes pastEnd(good.begin(), good.end() - 3);  // the last entry's data runs out
    Bytes damaged = good;
    damaged[damaged.size() - 6] ^= 0xFF;  // inside the last entry's stream
    Case cases[] = {{"bad magic", badMagic}, {"cut directory", cutDirectory},
                    {"entry past the end", pastEnd}, {"damaged stream", damaged}};
    for (const Case &c : cases) {
        write("music", c.bytes);
        closeArchives();
        openArchives();
        EXPECT_EQ(fetch(QPK_MUSIC, "b", "mod"), "<none>") << c.what;
    }
    // the first entry of the cut-short archive is still whole
    write("music", pastEnd);
    closeArchives();
    openArchives();
    EXPECT_EQ(fetch(QPK_MUSIC, "a", "mod"), "alpha");
}

// A directory entry may claim any unpacked size; one beyond 64 MiB or beyond what zlib can pack
// into its packed size is damaged, and nothing is allocated for it.
TEST_F(Archive, ImplausibleUnpackedSizesAreRefusedBeforeAllocating) {
    const uint32_t sizeField = 4 + 32 + 4;
    struct Case {
        const char *what;
        uint32_t claimed;  // 0: the true size
        size_t realBytes;
    };
    const Case cases[] = {{"1.75 GiB from a few bytes", 0x70000000u, 5},
                          {"2 GiB and more: negative as a 32-bit size", 0x80000010u, 5},
                          {"1033 times the packed size", 0, 0},
                          {"64 MiB and one byte, truly packed", 0, (64u << 20) + 1}};
    for (const Case &c : cases) {
        Bytes archive = buildArchive({{"big.bin", std::string(c.realBytes, '\0')}});
        uint32_t packed = archive.size() - 44 - 4;
        uint32_t claimed = c.claimed ? c.claimed : c.realBytes ? c.realBytes : packed * 1033;
        setU32(archive, sizeField, claimed);
        write("maps", archive);
        closeArchives();
        openArchives();
        long long before = peakAddressSpace();
        EXPECT_EQ(fetch(QPK_MAPS, "big", "bin"), "<none>") << c.what;
        EXPECT_LT(peakAddressSpace() - before, 32ll << 20) << c.what;
    }
    // the largest ratio zlib reaches is still read
    std::string zeros(4u << 20, '\0');
    write("maps", buildArchive({{"zeros.bin", zeros}}));
    closeArchives();
    openArchives();
    EXPECT_EQ(fetch(QPK_MAPS, "zeros", "bin"), zeros);
}

TEST_F(Archive, MissingArchiveFailsOnlyItsOwnFetchesAndIsRetried) {
    write("gfx", buildArchive({{"logo.bmp", "L"}}));
    openArchives();
    EXPECT_EQ(fetch(QPK_MUSIC, "0.solitude", "mod"), "<none>");
    EXPECT_EQ(fetch(QPK_GFX, "logo", "bmp"), "L");
    // the archive appears later: the next fetch loads its directory
    write("music", buildArchive({{"0.solitude.mod", "tune"}}));
    EXPECT_EQ(fetch(QPK_MUSIC, "0.solitude", "mod"), "tune");
}

TEST_F(Archive, FetchAfterClosingReopens) {
    write("gfx", buildArchive({{"logo.bmp", "L"}, {"back.bmp", "B"}}));
    openArchives();
    EXPECT_EQ(closeID(QPK_GFX), 0);
    EXPECT_EQ(closeID(QPK_GFX), 0);
    EXPECT_EQ(fetch(QPK_GFX, "back", "bmp"), "B");
    closeQPK(QPK_GFX);
    write("gfx", buildArchive({{"back.bmp", "new"}}));
    EXPECT_EQ(fetch(QPK_GFX, "back", "bmp"), "new");
    EXPECT_EQ(loadQPKHeader(QPK_GFX), 0);
}

}  // namespace
