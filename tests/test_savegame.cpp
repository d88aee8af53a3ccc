// The savegame word: written after a level, read back by "CONTINUE", damaged files ignored.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flow/savegame.h"
#include "input/config.h"
#include "input/folders.h"
#include "qpk_fixture.h"
#include "world/random.h"
#include "world/state.h"

namespace {

using Bytes = std::vector<unsigned char>;
// With saveFolder null, saveGame writes this name in the working folder, where the tests read it.
const char *const FILE_NAME = "savegame.dat";

Bytes readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const Bytes &bytes) {
    std::ofstream(FILE_NAME, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A file built by hand: plain bytes nonce high, nonce low ^ low copy, nonce low, nonce high ^ high
// copy, masked, low byte first.
Bytes handMade(uint32_t nonce, uint32_t lowCopy, uint32_t highCopy) {
    // For nonce 0x1234 and level 5 in both copies, the plain bytes are 0x12, 0x31, 0x34 and 0x17.
    // Byte i is then xored with byte i of SAVEGAME_MASK, counting from its low end.
    unsigned char high = static_cast<unsigned char>(nonce >> 8),
                  low = static_cast<unsigned char>(nonce);
    unsigned char plain[4] = {high, static_cast<unsigned char>(low ^ lowCopy), low,
                              static_cast<unsigned char>(high ^ highCopy)};
    Bytes file(4);
    for (int i = 0; i < 4; i++)
        file[i] = static_cast<unsigned char>(plain[i] ^ (SAVEGAME_MASK >> (8 * i)));
    return file;
}

// saveGame and loadGame work through the globals saveFolder, saved and level, so each is cleared
// before and after every test to keep one test's values from reaching the next.
class Savegame : public InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        if (HasFatalFailure()) return;
        saveFolder = nullptr;
        saved = 0;
        level = 0;
    }
    void TearDown() override {
        InTempFolder::TearDown();
        saveFolder = nullptr;
        saved = 0;
        level = 0;
    }
};

TEST_F(Savegame, ACompletedLevelIsReadBack) {
    for (int reached = 1; reached <= 9; reached++) {
        SCOPED_TRACE(reached);
        // saveGame stores one less than level, the last level finished: level 5 gives saved 4 and
        // a file that loads as 4.
        level = reached + 1;
        saveGame();
        EXPECT_EQ(saved, reached);
        EXPECT_EQ(readFile(FILE_NAME).size(), 4u);
        EXPECT_EQ(loadGame(), reached);
    }
    // No .tmp file may be left beside the save after all nine writes.
    EXPECT_FALSE(std::filesystem::exists(std::string(FILE_NAME) + ".tmp"));
}

TEST_F(Savegame, TheFileIsTheFirstDrawnNonceAndTheLevelTwice) {
    for (unsigned seed : {3u, 500u, 77777u}) {
        SCOPED_TRACE(seed);
        seedRandom(seed);
        uint32_t nonce = static_cast<uint32_t>(nextRandom()) & 0xFFFF;
        ASSERT_TRUE(nonce != 0 && nonce != 0xFFFF);
        // Reseeding makes saveGame draw the same first value as the nonce taken above, and level 8
        // is stored as 7 in both copies.
        seedRandom(seed);
        level = 8;
        saveGame();
        EXPECT_EQ(readFile(FILE_NAME), handMade(nonce, 7, 7));
    }
}

TEST_F(Savegame, TwoSavesOfOneLevelDifferButReadAlike) {
    level = 2;
    seedRandom(11);
    saveGame();
    Bytes first = readFile(FILE_NAME);
    // The second save takes the next value of the sequence as its nonce, so the bytes differ while
    // the level read back is the same.
    saveGame();
    Bytes second = readFile(FILE_NAME);
    EXPECT_NE(first, second);
    EXPECT_EQ(loadGame(), 1);
    writeFile(first);
    EXPECT_EQ(loadGame(), 1);
}

TEST_F(Savegame, HandMadeFilesFollowTheLayout) {
    struct Case {
        const char *what;
        uint32_t nonce, lowCopy, highCopy;
        int reads;
    };
    // A file reads back only for a level from 1 to 10, equal copies and a nonce other than 0 and
    // 0xFFFF; anything else reads as 0, the same as no file.
    const Case cases[] = {{"level 1", 0x1234, 1, 1, 1},
                          {"level 10, never written but valid", 0xBEEF, 10, 10, 10},
                          {"smallest usable nonce", 0x0001, 5, 5, 5},
                          {"largest usable nonce", 0xFFFE, 5, 5, 5},
                          {"level 0", 0x1234, 0, 0, 0},
                          {"level 11", 0x1234, 11, 11, 0},
                          {"level 255", 0x1234, 255, 255, 0},
                          {"copies disagree", 0x1234, 3, 4, 0},
                          {"nonce 0", 0x0000, 3, 3, 0},
                          {"nonce 0xFFFF", 0xFFFF, 3, 3, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(handMade(c.nonce, c.lowCopy, c.highCopy));
        EXPECT_EQ(loadGame(), c.reads);
    }
}

TEST_F(Savegame, MissingOrShortFilesReadAsNone) {
    EXPECT_EQ(loadGame(), 0);
    Bytes good = handMade(0x1234, 5, 5);
    writeFile(good);
    ASSERT_EQ(loadGame(), 5);
    for (size_t keep = 0; keep < 4; keep++) {
        SCOPED_TRACE(keep);
        writeFile(Bytes(good.begin(), good.begin() + static_cast<long>(keep)));
        EXPECT_EQ(loadGame(), 0);
    }
    // the bytes a file lacks count as 0: a word whose last byte is 0 still reads without it
    uint32_t high = ((SAVEGAME_MASK >> 24) ^ 7) & 0xFF;
    // The nonce's high byte is the mask's top byte xor 7, so byte 3 (high ^ 7 ^ that mask byte) is
    // 0. The low byte 0x42 is arbitrary.
    Bytes endsInZero = handMade(high << 8 | 0x42, 7, 7);
    ASSERT_EQ(endsInZero[3], 0);
    // Dropping that zero byte changes nothing. The 3-byte cut of the good file above read as 0, so
    // its last byte was not 0.
    writeFile(Bytes(endsInZero.begin(), endsInZero.begin() + 3));
    EXPECT_EQ(loadGame(), 7);
}

TEST_F(Savegame, EveryChangeOfASingleByteIsRefused) {
    // each byte of the word sits on one side of the check that the two copies agree, so
    // changing any one byte, by any amount, breaks it
    level = 10;
    saveGame();
    Bytes good = readFile(FILE_NAME);
    for (int at = 0; at < 4; at++)
        for (int delta = 1; delta < 256; delta++) {
            Bytes bad = good;
            bad[at] = static_cast<unsigned char>(bad[at] ^ delta);
            writeFile(bad);
            ASSERT_EQ(loadGame(), 0) << "byte " << at << " xor " << delta;
        }
}

// A directory at the file's path reads as no save, 0.
TEST_F(Savegame, AFolderNamedLikeTheFileIsNoSavegame) {
    std::filesystem::create_directory(FILE_NAME);
    EXPECT_EQ(loadGame(), 0);
}

TEST_F(Savegame, AFailedWriteStillUpdatesSaved) {
    saveFolder = "no_such_folder";
    level = 4;
    // Saving into a folder that does not exist fails, yet saved still becomes level minus one, 3.
    // No folder is created, loading from it gives 0, and nothing lands in the working folder
    // either.
    saveGame();
    EXPECT_EQ(saved, 3);
    EXPECT_FALSE(std::filesystem::exists("no_such_folder"));
    EXPECT_EQ(loadGame(), 0);
    saveFolder = nullptr;
    EXPECT_FALSE(std::filesystem::exists(FILE_NAME));
}

}  // namespace
