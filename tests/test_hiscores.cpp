// The hiscore table, its scrambled file and the name codes, in a temporary working directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/fps.h"
#include "hiscore/hiscores.h"
#include "input/config.h"
#include "input/folders.h"
#include "input/input.h"
#include "qpk_fixture.h"
#include "world/random.h"
#include "world/state.h"

namespace {

using Bytes = std::vector<unsigned char>;
// Bare name of the table file: with no saveFolder set it lands in the temporary working directory,
// and with one set it lands inside that folder, as ASaveFolderPlacesTheFile checks.
const char *const FILE_NAME = "hiscores.dat";

// Reads the whole file as raw bytes. A file that cannot be opened reads as an empty vector, so a
// size check fails rather than the read throwing.
Bytes readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file with exactly these bytes. The damage tests use it to plant a scrambled image
// that was changed or cut short.
void writeFile(const std::string &path, const Bytes &bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The plain file image of the table as it is in memory, built field by field.
Bytes plainImage() {
    // Each row becomes 16 bytes: 9 name bytes, the source, two reserved bytes and a little-endian
    // score. The damage offsets below (row * 16 + field) and the row slices in
    // InsertingRanksBelowEqualScores rely on this layout.
    Bytes image;
    for (const HiscoreEntry &e : hiscores) {
        for (int i = 0; i < 9; i++) image.push_back(static_cast<unsigned char>(e.name[i]));
        image.push_back(e.source);
        image.push_back(e.reserved[0]);
        image.push_back(e.reserved[1]);
        // Going through uint32_t gives the two's-complement bytes of a negative score, so -5 is
        // written as FB FF FF FF.
        uint32_t s = static_cast<uint32_t>(e.score);
        for (int i = 0; i < 4; i++) image.push_back(static_cast<unsigned char>(s >> (8 * i)));
    }
    return image;
}

// Takes its argument by value, so the caller's bytes stay scrambled and only the returned copy is
// plain.
Bytes decoded(Bytes bytes) {
    decodebuf(bytes.data(), static_cast<int>(bytes.size()), HISCORE_SEED);
    return bytes;
}

// Scrambles a copy with the same seed the game uses, so the result can be written as a real table
// file.
Bytes encoded(Bytes bytes) {
    codebuf(bytes.data(), static_cast<int>(bytes.size()), HISCORE_SEED);
    return bytes;
}

void setRow(int row, const char *name, int source, int32_t score) {
    // Zeroes all 9 name bytes first so the bytes after the terminator are 0, which keeps
    // plainImage and the file comparisons deterministic.
    std::memset(hiscores[row].name, 0, sizeof hiscores[row].name);
    // At most 8 characters are copied, so name[8] stays the zero written above and the name is
    // always terminated.
    std::strncpy(hiscores[row].name, name, 8);
    hiscores[row].source = static_cast<uint8_t>(source);
    hiscores[row].score = score;
}

// the table the game starts with, before any file is read
void setStartingTable() {
    for (int r = 0; r < HISCORE_ROWS; r++) {
        // Row r starts at HISCORE_START_BEST - HISCORE_START_STEP * r. A freshly made table may
        // sit up to 99 above this, as NoFileMakesAFreshTableAndWritesIt accepts.
        setRow(r, "", HISCORE_DEFAULT, HISCORE_START_BEST - HISCORE_START_STEP * r);
        hiscores[r].reserved[0] = hiscores[r].reserved[1] = 0;
    }
}

// a table of player rows, 900 down to 0 (names A..J)
void setPlayerTable() {
    for (int r = 0; r < HISCORE_ROWS; r++) {
        // 'A' + r gives the one-letter names A to J, and 900 - 100 * r gives 900 for row 0 down to
        // 0 for row 9.
        char name[2] = {static_cast<char>('A' + r), 0};
        setRow(r, name, HISCORE_PLAYER, 900 - 100 * r);
    }
}

// Gives the index of a name in score_names, or -1. Tests use it to check that a row holds some
// default name.
int findDefaultName(const char *name) {
    for (int k = 0; k < HISCORE_NAME_COUNT; k++)
        if (std::strcmp(score_names[k], name) == 0) return k;
    return -1;
}

// Checks every row of a rejected table and that the file on disk was rewritten to match the table
// in memory.
void expectRejectedTable() {
    for (int r = 0; r < HISCORE_ROWS; r++) {
        SCOPED_TRACE(r);
        EXPECT_STREQ(hiscores[r].name, "CHEATER");
        EXPECT_EQ(hiscores[r].source, HISCORE_REJECTED);
        EXPECT_EQ(hiscores[r].score, HISCORE_MAX);
    }
    EXPECT_EQ(decoded(readFile(FILE_NAME)), plainImage());
}

// Each test runs in a temporary folder with the starting table in memory, so no test sees another
// test's file.
class Hiscores : public InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        // Stops when the temporary folder could not be made, before any global table state is
        // touched.
        if (HasFatalFailure()) return;
        saveFolder = nullptr;
        frameExact = 0;
        setStartingTable();
    }
    void TearDown() override {
        InTempFolder::TearDown();
        saveFolder = nullptr;
        frameExact = 0;
        setPacingClock(nullptr);
        // The option flags are globals that loading or saving a table switches on from code-word
        // names. They go back to -1 (off) so a code word from one test cannot leak into the next.
        fruitType = simplyGo = xtraLife = xtraTime = skipX = -1;
    }
};

// Worked example with seed 0x80: 0x80^0x01=0x81, then ^0x02=0x83, then ^0x04=0x87, then
// ^0xF0=0x77.
TEST(HiscoreScrambling, RunningXorOverTheBuffer) {
    unsigned char buf[4] = {0x01, 0x02, 0x04, 0xF0};
    codebuf(buf, 4, 0x80);
    // each stored byte is the seed XOR all plain bytes up to it
    const unsigned char stored[4] = {0x81, 0x83, 0x87, 0x77};
    EXPECT_EQ(0, std::memcmp(buf, stored, 4));
    decodebuf(buf, 4, 0x80);
    const unsigned char plain[4] = {0x01, 0x02, 0x04, 0xF0};
    EXPECT_EQ(0, std::memcmp(buf, plain, 4));

    Bytes all(HISCORE_FILE_SIZE);
    // The i*37+11 pattern, taken mod 256, fills a whole file of varied bytes. Decoding it must
    // give the pattern back, and encoding must change it.
    for (size_t i = 0; i < all.size(); i++) all[i] = static_cast<unsigned char>(i * 37 + 11);
    EXPECT_EQ(decoded(encoded(all)), all);
    EXPECT_NE(encoded(all), all);
}

TEST(HiscoreNames, DefaultNamesAndCodeWordsFitTheEntryScreen) {
    // Default names must be 3 to 8 capital letters with no duplicates. Code words must be 5 to 8
    // capitals or spaces, and may match no default name and not "CHEATER".
    std::set<std::string> names;
    for (const char *name : score_names) {
        SCOPED_TRACE(name);
        size_t length = std::strlen(name);
        EXPECT_GE(length, 3u);
        EXPECT_LE(length, 8u);
        for (size_t i = 0; i < length; i++) EXPECT_TRUE(name[i] >= 'A' && name[i] <= 'Z');
        names.insert(name);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(HISCORE_NAME_COUNT));
    names.insert("CHEATER");
    for (int c = 0; c < HISCORE_CODE_COUNT; c++) {
        const char *word = hiscoreCodeWord(c);
        ASSERT_NE(word, nullptr);
        SCOPED_TRACE(word);
        size_t length = std::strlen(word);
        EXPECT_GE(length, 5u);
        EXPECT_LE(length, 8u);
        for (size_t i = 0; i < length; i++)
            EXPECT_TRUE(word[i] == ' ' || (word[i] >= 'A' && word[i] <= 'Z'));
        // a default or rejected row must never switch an option on
        EXPECT_TRUE(names.insert(word).second);
    }
}

// With no file, loadHiscores(0) builds a table in which each row scores between its start and
// start+99, is a default row, and has a distinct default name. It writes that table out and leaves
// every option off.
TEST_F(Hiscores, NoFileMakesAFreshTableAndWritesIt) {
    loadHiscores(0);
    std::set<int> used;
    for (int r = 0; r < HISCORE_ROWS; r++) {
        SCOPED_TRACE(r);
        int start = HISCORE_START_BEST - HISCORE_START_STEP * r;
        EXPECT_GE(hiscores[r].score, start);
        EXPECT_LE(hiscores[r].score, start + 99);
        EXPECT_EQ(hiscores[r].source, HISCORE_DEFAULT);
        EXPECT_EQ(hiscores[r].reserved[0] | hiscores[r].reserved[1], 0);
        int k = findDefaultName(hiscores[r].name);
        EXPECT_GE(k, 0);
        used.insert(k);
    }
    EXPECT_EQ(used.size(), static_cast<size_t>(HISCORE_ROWS));
    Bytes file = readFile(FILE_NAME);
    ASSERT_EQ(file.size(), static_cast<size_t>(HISCORE_FILE_SIZE));
    EXPECT_EQ(decoded(file), plainImage());
    EXPECT_EQ(fruitType, -1);
    EXPECT_EQ(skipX, -1);
}

// 1500 takes row 0, and 650 lands between the default rows.
TEST_F(Hiscores, ReloadKeepsPlayerRowsAndRenamesDefaultRows) {
    loadHiscores(0);
    saveHiscores(1500, "ZED");
    saveHiscores(650, "AMY");  // between two default rows
    HiscoreEntry before[HISCORE_ROWS];
    std::memcpy(before, hiscores, sizeof before);

    // the names drawn depend on the generator; draw until some default row changes
    int renamed = 0;
    // Reseeds and reloads up to 20 times, stopping at the first load in which some default row got
    // a different name.
    for (int attempt = 0; attempt < 20 && !renamed; attempt++) {
        seedRandom(static_cast<unsigned>(attempt + 1));
        loadHiscores(0);
        std::set<std::string> names;
        for (int r = 0; r < HISCORE_ROWS; r++) {
            SCOPED_TRACE(r);
            // Scores and sources survive the reload. Player names survive too, while default rows
            // get fresh, distinct default names.
            EXPECT_EQ(hiscores[r].score, before[r].score);
            EXPECT_EQ(hiscores[r].source, before[r].source);
            if (before[r].source == HISCORE_PLAYER) {
                EXPECT_STREQ(hiscores[r].name, before[r].name);
            } else {
                EXPECT_GE(findDefaultName(hiscores[r].name), 0);
                EXPECT_TRUE(names.insert(hiscores[r].name).second);
                renamed |= std::strcmp(hiscores[r].name, before[r].name) != 0;
            }
        }
    }
    EXPECT_TRUE(renamed);
    EXPECT_STREQ(hiscores[0].name, "ZED");
    EXPECT_EQ(hiscores[0].score, 1500);
}

TEST_F(Hiscores, ReservedBytesAndEmptyPlayerNamesOnReload) {
    setPlayerTable();
    hiscores[2].reserved[0] = 0xAB;
    hiscores[2].reserved[1] = 0xCD;
    // The row keeps source HISCORE_PLAYER, yet the empty name is replaced on load by a default
    // name.
    hiscores[5].name[0] = 0;  // an empty player name counts as a default name
    // saveBuffer writes the current table as it is, without inserting a score.
    saveBuffer();
    loadHiscores(0);
    EXPECT_EQ(hiscores[2].reserved[0], 0xAB);
    EXPECT_EQ(hiscores[2].reserved[1], 0xCD);
    EXPECT_STREQ(hiscores[4].name, "E");
    EXPECT_GE(findDefaultName(hiscores[5].name), 0);
    EXPECT_EQ(hiscores[5].source, HISCORE_PLAYER);
}

// Stored byte i is plain[i] XOR plain up to i-1, so plain[i] = stored[i] ^ stored[i-1]. A flip at
// `at` therefore spoils plain bytes at and at+1. At the last offset, at+1 lies past the end, so
// only one byte changes.
TEST_F(Hiscores, OneFlippedByteChangesItAndTheNextWhenUnscrambled) {
    loadHiscores(0);
    Bytes good = readFile(FILE_NAME);
    Bytes plain = decoded(good);
    for (size_t at : {size_t(0), size_t(8), size_t(77), size_t(HISCORE_FILE_SIZE - 1)}) {
        SCOPED_TRACE(at);
        Bytes bad = good;
        bad[at] ^= 0x24;
        Bytes out = decoded(bad);
        for (size_t i = 0; i < out.size(); i++)
            EXPECT_EQ(out[i] != plain[i], i == at || i == at + 1) << i;
    }
}

// One way to break the file, applied to the plain image, which is then scrambled again and cut to
// `keep` bytes.
struct Damage {
    const char *what;
    size_t offset;   // first plain byte changed
    uint32_t value;  // written little-endian over width bytes
    int width;
    size_t keep;  // bytes of the file kept (a short file)
};

class HiscoreDamage : public Hiscores, public ::testing::WithParamInterface<Damage> {};

// Each kind of damage, including a short file, must make the load reject the whole table.
TEST_P(HiscoreDamage, TurnsEveryRowIntoACheater) {
    const Damage &d = GetParam();
    loadHiscores(0);
    Bytes plain = decoded(readFile(FILE_NAME));
    // Offset of row 9's reserved[1]: 9 name bytes + source = 10, then reserved[0] at 10 and
    // reserved[1] at 11. With 16-byte rows this is 155.
    const size_t reservedAt = 9 * HISCORE_ROW_SIZE + 11;
    plain[reservedAt] = 0x5C;
    for (int i = 0; i < d.width; i++)
        plain[d.offset + i] = static_cast<unsigned char>(d.value >> (8 * i));
    Bytes file = encoded(plain);
    // The file is cut after scrambling, so the bytes that are kept decode exactly as before the
    // cut.
    file.resize(d.keep);
    writeFile(FILE_NAME, file);
    loadHiscores(0);
    expectRejectedTable();
    // the reserved bytes stay as they were read
    if (d.keep > reservedAt) {
        EXPECT_EQ(hiscores[9].reserved[1], 0x5C);
    }
    // the rejected table passes the check itself and stays as it is
    loadHiscores(0);
    expectRejectedTable();
}

const size_t FULL = HISCORE_FILE_SIZE;
INSTANTIATE_TEST_SUITE_P(
    Rules, HiscoreDamage,
    ::testing::Values(Damage{"name terminator of row 0", 8, 'X', 1, FULL},
                      Damage{"name terminator of row 9", 9 * 16 + 8, 1, 1, FULL},
                      Damage{"score just above the bound", 4 * 16 + 12, HISCORE_MAX + 1, 4, FULL},
                      Damage{"negative score", 7 * 16 + 12, static_cast<uint32_t>(-5), 4, FULL},
                      Damage{"source 3", 3 * 16 + 9, 3, 1, FULL},
                      Damage{"empty file", 0, 0, 0, 0},
                      Damage{"one byte", 0, 0, 0, 1},
                      // row 9's score then decodes from the table's own bytes, far above the bound
                      Damage{"cut inside row 9", 0, 0, 0, 9 * 16 + 12}),
    [](const ::testing::TestParamInfo<Damage> &info) {
        // Test parameter names may hold only letters, digits and underscores, so "name terminator
        // of row 0" becomes "name_terminator_of_row_0".
        std::string name = info.param.what;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The bound is inclusive. A row whose source is HISCORE_REJECTED also passes the check and keeps
// its name.
TEST_F(Hiscores, ScoreOfExactlyTheBoundPasses) {
    setPlayerTable();
    setRow(0, "TOP", HISCORE_PLAYER, HISCORE_MAX);
    setRow(9, "LAST", HISCORE_REJECTED, 0);
    saveBuffer();
    loadHiscores(0);
    EXPECT_STREQ(hiscores[0].name, "TOP");
    EXPECT_EQ(hiscores[0].score, HISCORE_MAX);
    EXPECT_STREQ(hiscores[9].name, "LAST");
}

// A score to insert and the row it must land in.
struct Insert {
    int32_t score;
    int rank;
};

TEST_F(Hiscores, InsertingRanksBelowEqualScores) {
    // player table: 900 800 700 600 500 400 300 200 100 0
    const Insert cases[] = {{600, 4}, {901, 0}, {1, 9}, {650, 3}, {101, 8}};
    for (const Insert &c : cases) {
        SCOPED_TRACE(c.score);
        setPlayerTable();
        Bytes oldRows = plainImage();
        EXPECT_EQ(saveHiscores(c.score, "NEW"), c.rank);
        EXPECT_STREQ(hiscores[c.rank].name, "NEW");
        EXPECT_EQ(hiscores[c.rank].source, HISCORE_PLAYER);
        EXPECT_EQ(hiscores[c.rank].score, c.score);
        // rows above stay, rows below move down by one, the old row 9 is gone
        Bytes rows = plainImage();
        // The first rank rows match byte for byte. The rows after the new one match the old rows
        // shifted down by one, so the old row 9 drops off.
        EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + 16 * c.rank, oldRows.begin()));
        EXPECT_TRUE(std::equal(rows.begin() + 16 * (c.rank + 1), rows.end(),
                               oldRows.begin() + 16 * c.rank));
        // saveHiscores also writes the new table to the file.
        EXPECT_EQ(decoded(readFile(FILE_NAME)), rows);
    }
}

TEST_F(Hiscores, LongNamesAreCutToEightCharacters) {
    setPlayerTable();
    int rank = saveHiscores(950, "ABCDEFGHIJK");
    // 950 beats the top score of 900.
    ASSERT_EQ(rank, 0);
    EXPECT_STREQ(hiscores[0].name, "ABCDEFGH");
    EXPECT_EQ(hiscores[0].name[8], 0);
    loadHiscores(0);  // and the file passes the check
    EXPECT_STREQ(hiscores[0].name, "ABCDEFGH");
}

TEST_F(Hiscores, CodeWordsSwitchTheirOptions) {
    struct Code {
        int code;
        int32_t *flag;
        int32_t on;
    };
    // Codes 0 to 3 set fruitType to the code number. Codes 4 to 7 set one flag each to 1.
    const Code codes[] = {{0, &fruitType, 0}, {1, &fruitType, 1}, {2, &fruitType, 2},
                          {3, &fruitType, 3}, {4, &xtraLife, 1},  {5, &xtraTime, 1},
                          {6, &simplyGo, 1},  {7, &skipX, 1}};
    int32_t *flags[] = {&fruitType, &xtraLife, &xtraTime, &simplyGo, &skipX};
    for (const Code &c : codes) {
        SCOPED_TRACE(c.code);
        setPlayerTable();
        setRow(6, hiscoreCodeWord(c.code), HISCORE_PLAYER, 300);
        saveBuffer();
        loadHiscores(0);
        // Only the code's own flag changes, and every other flag stays -1.
        for (int32_t *flag : flags) EXPECT_EQ(*flag, flag == c.flag ? c.on : -1);
    }
}

TEST_F(Hiscores, LowestFruitCodeWinsAndFlagsGoOffWithTheNames) {
    setPlayerTable();
    // Fruit codes 2 and 0 are both present, and the lower code wins even though it sits lower in
    // the table.
    setRow(1, hiscoreCodeWord(2), HISCORE_PLAYER, 800);
    setRow(8, hiscoreCodeWord(0), HISCORE_PLAYER, 100);
    setRow(9, hiscoreCodeWord(7), HISCORE_PLAYER, 0);
    saveBuffer();
    // saveBuffer already applies the codes found, without a load.
    EXPECT_EQ(fruitType, 0);
    EXPECT_EQ(skipX, 1);
    loadHiscores(0);
    EXPECT_EQ(fruitType, 0);
    EXPECT_EQ(skipX, 1);

    // checkValid alone only switches on: the row of code 7 dropping off keeps the key
    saveHiscores(50, "PLAIN");
    EXPECT_EQ(skipX, 1);
    // a load starts from off again
    setRow(8, "PLAIN", HISCORE_PLAYER, 100);
    saveBuffer();
    loadHiscores(0);
    EXPECT_EQ(fruitType, 2);
    EXPECT_EQ(skipX, -1);
}

// Only an exact code word counts. A code without its last letter, with an extra S, or with a
// changed first letter switches nothing.
TEST_F(Hiscores, NamesThatOnlyResembleACodeSwitchNothing) {
    for (int c = 0; c < HISCORE_CODE_COUNT; c++) {
        std::string word = hiscoreCodeWord(c);
        SCOPED_TRACE(word);
        std::string shorter = word.substr(0, word.size() - 1);
        std::string longer = word + "S";
        std::string changed = (word[0] == 'Z' ? "Y" : "Z") + word.substr(1);
        // When an added S would exceed 8 characters, the changed-first-letter variant is used
        // instead.
        if (longer.size() > 8) longer = changed;
        setPlayerTable();
        setRow(3, shorter.c_str(), HISCORE_PLAYER, 600);
        setRow(4, longer.c_str(), HISCORE_PLAYER, 500);
        saveBuffer();
        loadHiscores(0);
        for (int32_t flag : {fruitType, xtraLife, xtraTime, simplyGo, skipX}) EXPECT_EQ(flag, -1);
    }
}

// loadHiscores(1) throws away the existing table and its options, then writes a fresh default
// table. This is repeated to see that it holds every time.
TEST_F(Hiscores, ResetGoesBackToTheStartingScores) {
    setPlayerTable();
    setRow(0, hiscoreCodeWord(4), HISCORE_PLAYER, 5000);
    saveBuffer();
    EXPECT_EQ(xtraLife, 1);
    for (int round = 0; round < 5; round++) {
        SCOPED_TRACE(round);
        loadHiscores(1);
        EXPECT_EQ(xtraLife, -1);
        for (int r = 0; r < HISCORE_ROWS; r++) {
            int start = HISCORE_START_BEST - HISCORE_START_STEP * r;
            EXPECT_GE(hiscores[r].score, start);
            EXPECT_LE(hiscores[r].score, start + 99);
            EXPECT_EQ(hiscores[r].source, HISCORE_DEFAULT);
        }
        EXPECT_EQ(decoded(readFile(FILE_NAME)), plainImage());
    }
}

uint32_t fakeNow;
// A clock whose reading the test sets directly, with a wait that returns at once.
uint32_t fakeTicks() { return fakeNow; }
void fakeWait(uint32_t, uint32_t) {}
const PacingClock fakeClock = {fakeTicks, fakeWait};

// A new table for the given clock reading and generator state.
Bytes newTable(uint32_t now, unsigned state) {
    // Sets both sources a new table could be drawn from, then forces a reset.
    fakeNow = now;
    seedRandom(state);
    loadHiscores(1);
    return plainImage();
}

// Outside a replay the generator state does not change the new table, but the clock reading does.
TEST_F(Hiscores, ANewTableSeedsFromTheClockExceptDuringAReplay) {
    setPacingClock(&fakeClock);
    Bytes fromClock = newTable(1, 77);
    EXPECT_EQ(newTable(1, 99), fromClock);
    EXPECT_NE(newTable(2, 77), fromClock);

    // With frameExact set, the reverse holds: the table follows the generator state and ignores
    // the clock.
    frameExact = 1;
    Bytes fromState = newTable(1, 77);
    EXPECT_EQ(newTable(2, 77), fromState);
    EXPECT_NE(newTable(1, 99), fromState);
}

TEST_F(Hiscores, AFolderNamedLikeTheFileCountsAsNoFile) {
    // A directory with the file's name cannot be read as a table, so the load falls back to a
    // default table and leaves the directory in place.
    std::filesystem::create_directory(FILE_NAME);
    loadHiscores(0);
    EXPECT_TRUE(std::filesystem::is_directory(FILE_NAME));
    for (int r = 0; r < HISCORE_ROWS; r++) {
        EXPECT_EQ(hiscores[r].source, HISCORE_DEFAULT);
        EXPECT_GE(findDefaultName(hiscores[r].name), 0);
    }
}

TEST_F(Hiscores, APipeNamedLikeTheFileCountsAsNoFile) {
    // Opening a FIFO for reading would normally block until a writer appears.
    ASSERT_EQ(mkfifo(FILE_NAME, 0600), 0);
    loadHiscores(0);  // must not wait for a writer
    EXPECT_EQ(hiscores[0].source, HISCORE_DEFAULT);
    EXPECT_GE(findDefaultName(hiscores[0].name), 0);
}

TEST_F(Hiscores, AFailedWriteKeepsTheTableInMemory) {
    // The folder does not exist, so writing the file fails.
    saveFolder = "no_such_folder";
    setPlayerTable();
    // 750 falls between 800 and 700, so it takes rank 2 in memory despite the failed write.
    EXPECT_EQ(saveHiscores(750, "KEPT"), 2);
    EXPECT_STREQ(hiscores[2].name, "KEPT");
    EXPECT_EQ(hiscores[3].score, 700);
    // The load finds no file and builds a new table. It creates neither the folder nor a file in
    // the working directory.
    loadHiscores(0);  // no file there either: a new table, still only in memory
    EXPECT_EQ(hiscores[0].source, HISCORE_DEFAULT);
    EXPECT_FALSE(std::filesystem::exists("no_such_folder"));
    EXPECT_FALSE(std::filesystem::exists(FILE_NAME));
}

TEST_F(Hiscores, ASaveFolderPlacesTheFile) {
    std::filesystem::create_directory("saves");
    saveFolder = "saves";
    setPlayerTable();
    saveHiscores(950, "FOLDER");
    EXPECT_EQ(readFile("saves/hiscores.dat").size(), static_cast<size_t>(HISCORE_FILE_SIZE));
    EXPECT_FALSE(std::filesystem::exists(FILE_NAME));
    // The in-memory table is overwritten first, so "FOLDER" can only come back from
    // saves/hiscores.dat.
    setStartingTable();
    loadHiscores(0);
    EXPECT_STREQ(hiscores[0].name, "FOLDER");
}

}  // namespace
