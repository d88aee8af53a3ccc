// The level loader and the column scan, on tiny level files written by the tests.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/archive.h"
#include "world/level.h"
#include "world/monsters.h"
#include "world/platforms.h"
#include "world/tiles.h"
#include "world_fixture.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// a level of the given width with a floor along row 11
struct LevelFile {
    // columns is the level width; cells holds 12 codes per column, column after column, so cell
    // (col, row) sits at index col * 12 + row.
    int columns;
    Bytes cells;
    // Every cell starts at 0, then row 11 of each column gets code 21, the floor the tests build
    // on.
    explicit LevelFile(int c) : columns(c), cells(12 * c, 0) {
        for (int col = 0; col < c; col++) put(col, 11, 21);
    }
    void put(int col, int row, int code) {
        cells[col * 12 + row] = static_cast<unsigned char>(code);
    }
    // Serialises as the loader reads it: columns - 1 as a little-endian 16-bit header, then all
    // cells. For example, 30 columns give header bytes 29, 0 and a file of 2 + 360 bytes.
    Bytes bytes() const {
        Bytes out = {static_cast<unsigned char>((columns - 1) & 0xFF),
                     static_cast<unsigned char>((columns - 1) >> 8)};
        out.insert(out.end(), cells.begin(), cells.end());
        return out;
    }
};

// ASSERT_NE in a void helper only returns from the helper, so the calling test goes on after a
// failed open. An empty vector writes a zero-length file, which the damaged-level test needs.
void writeFile(const std::string &path, const Bytes &bytes) {
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// a maps archive holding one entry
Bytes buildArchive(const std::string &name, const Bytes &data) {
    // Layout: a 4-byte magic, then one 44-byte entry made of a 32-byte name and three
    // little-endian 32-bit fields (data offset, unpacked size, packed size), then the zlib data.
    Bytes out = {'Q', 'P', 'K', 0};
    out.resize(4 + 44);
    // compressBound gives a worst-case buffer size; compress then lowers len to the packed size,
    // and only those len bytes are appended below.
    uLongf len = compressBound(data.size());
    Bytes packed(len);
    compress(packed.data(), &len, data.data(), data.size());
    std::copy(name.begin(), name.end(), out.begin() + 4);
    // out.size() is 48 here, so the offset field points just past the entry, where the packed data
    // is appended.
    const uint32_t fields[3] = {static_cast<uint32_t>(out.size()),
                                static_cast<uint32_t>(data.size()), static_cast<uint32_t>(len)};
    for (int f = 0; f < 3; f++)
        for (int i = 0; i < 4; i++) out[4 + 32 + 4 * f + i] = (fields[f] >> (8 * i)) & 0xFF;
    out.insert(out.end(), packed.begin(), packed.begin() + len);
    return out;
}

class LevelTest : public ::testing::Test {
protected:
    std::string dir;
    char home[4096] = {};

    // Each test runs in a fresh temporary folder with a maps subfolder, so the relative
    // TEST_MAP_PATH (maps/test.bin, as the error messages show) is written there. The globals
    // below are reset because they outlive a test and the loader reads them.
    void SetUp() override {
        // The old working folder is kept so that TearDown can return to it before the temporary
        // one is deleted.
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        char tmpl[] = "/tmp/glumplevelXXXXXX";
        dir = mkdtemp(tmpl);
        mkdir((dir + "/maps").c_str(), 0755);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        setStart(16, 100, 0);
        level = 1;
        simplyGo = -1;
        fruitType = -1;
        killMonsters();
        clearAnims();
    }
    void TearDown() override {
        freeLevel();
        closeArchives();
        // Puts back the archive folder that TheMapsArchiveServesNamedLevels points at the
        // temporary folder.
        setArchiveFolder("./data");
        ASSERT_EQ(chdir(home), 0);
        std::system(("rm -rf " + dir).c_str());
    }
    // A null name makes loadLevel read the test map file just written.
    void load(const LevelFile &file) {
        writeFile(TEST_MAP_PATH, file.bytes());
        loadLevel(nullptr);
    }
    // Counts live monsters by summing the active flags over the whole pool.
    static int activeMonsters() {
        int n = 0;
        for (const Monster &m : monst) n += m.active;
        return n;
    }
};

TEST_F(LevelTest, StartMarkersTheLastOneWins) {
    // Each case loads a 30-column level. A marker at (col, row) sets the start to (col * 16, row *
    // 16 - 16), so (5, 2) gives (80, 16) and row 0 gives y -16. Code 24 is a marker only when
    // level is not 0, and a start flag of 1 keeps the start that was set before loading.
    const struct {
        const char *what;
        int lvl, startf, markers[2][3];  // column, row, code; code 0 = none
        int startx, starty;
    } cases[] = {
        {"further right wins", 1, 0, {{3, 5, 1}, {5, 2, 65}}, 80, 16},
        {"lower in a column wins", 1, 0, {{3, 2, 68}, {3, 7, 8}}, 48, 96},
        {"row 0", 1, 0, {{2, 0, 4}, {0, 0, 0}}, 32, -16},
        {"idle marker in a game level", 1, 0, {{2, 5, 1}, {4, 4, 24}}, 64, 48},
        {"idle tile on the title", 0, 0, {{2, 5, 1}, {4, 4, 24}}, 32, 64},
        {"checkpoint keeps the start", 1, 1, {{3, 5, 1}, {0, 0, 0}}, 160, 32},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        level = c.lvl;
        // The start is set to (160, 32) before each load, so the checkpoint case can show that the
        // loader leaves it alone.
        setStart(160, 32, c.startf);
        LevelFile file(30);
        for (const auto &m : c.markers)
            if (m[2]) file.put(m[0], m[1], m[2]);
        load(file);
        EXPECT_EQ(startx, c.startx);
        EXPECT_EQ(starty, c.starty);
        for (const auto &m : c.markers) {
            if (!m[2]) continue;
            // Markers are cleared to 0 in both grids once read; only code 24 on the title level
            // stays as a tile.
            int left = m[2] == 24 && c.lvl == 0 ? 24 : 0;
            EXPECT_EQ(cellData(m[0], m[1]), left);
            EXPECT_EQ(cellOri(m[0], m[1]), left);
        }
        // loaded is set by every successful load.
        EXPECT_EQ(loaded, 1);
    }
}

TEST_F(LevelTest, OneColumnLevelAndTileCodesOutOfRange) {
    LevelFile file(1);
    // The test expects code 250 to be cleared while 240 and 241 are kept.
    file.put(0, 3, 250);
    file.put(0, 4, 241);
    file.put(0, 5, 240);
    load(file);
    // mapLength is the column count, here header byte 0 plus one.
    EXPECT_EQ(mapLength, 1);
    EXPECT_EQ(cellData(0, 3), 0);
    EXPECT_EQ(cellData(0, 4), 241);
    EXPECT_EQ(cellData(0, 5), 240);
    EXPECT_EQ(cellData(0, 11), 21);
    // the screen cannot scroll into a level narrower than itself
    EXPECT_EQ(step, 16 - 321);
}

TEST_F(LevelTest, RestartFromACheckpointAtColumn40) {
    LevelFile file(60);
    file.put(10, 5, TILE_STAR);   // left of the restart: not counted
    file.put(38, 5, TILE_STAR);
    file.put(39, 5, TILE_STAR);   // at startx - 16: counted
    file.put(50, 3, TILE_STAR);
    file.put(52, 8, TILE_DOOR_OPEN_TL);
    file.put(52, 9, TILE_DOOR_OPEN_BL);
    file.put(53, 8, TILE_DOOR_OPEN_TR);
    file.put(53, 9, TILE_DOOR_OPEN_BR);
    file.put(40, 5, TILE_CHECKPOINT);
    file.put(38, 10, 9);   // behind the screen: never started
    file.put(39, 10, 13);  // the first column scanned
    file.put(45, 10, 9);
    file.put(59, 3, 33);   // the last column
    file.put(1, 4, 2);     // a marker, ignored after a checkpoint
    // A start flag of 1 restarts at x 640, so step becomes 640 - 16 = 624 and the first scanned
    // column is 624 / 16 = 39. Columns 39 to 59, pixels 624 to 959, lie within step + 336 and are
    // scanned during the load.
    setStart(640, 80, 1);
    load(file);

    EXPECT_EQ(step, 624);
    // Stars are counted only from column 39 on, here those in columns 39 and 50; the star in
    // column 38 stays in the grid but is not counted.
    EXPECT_EQ(stars0, 2);
    EXPECT_EQ(stars, 2);
    EXPECT_EQ(cellData(38, 5), TILE_STAR);
    EXPECT_EQ(startx, 640);
    EXPECT_EQ(cellData(10, 5), TILE_STAR);
    // The checkpoint tile turns into its taken form in both grids.
    EXPECT_EQ(cellData(40, 5), TILE_CHECKPOINT_TAKEN);
    EXPECT_EQ(cellOri(40, 5), TILE_CHECKPOINT_TAKEN);
    // door holds the cell index of the door's top-left tile. With stars left, the four open door
    // codes are swapped for closed ones in both grids.
    EXPECT_EQ(door, 52 * 12 + 8);
    const int closed[4][3] = {{52, 8, 38}, {52, 9, 58}, {53, 8, 39}, {53, 9, 59}};
    for (const auto &t : closed) {
        EXPECT_EQ(cellData(t[0], t[1]), t[2]);
        EXPECT_EQ(cellOri(t[0], t[1]), t[2]);
    }
    // Column 38 lies left of step, so its code 9 never starts a monster. Scanned monster codes
    // become 0 and start monsters at (col * 16, row * 16); for example, column 45 row 10 gives
    // (720, 160).
    EXPECT_EQ(cellData(38, 10), 9);
    EXPECT_EQ(cellData(39, 10), 0);
    EXPECT_EQ(cellData(45, 10), 0);
    EXPECT_EQ(cellData(59, 3), 0);
    ASSERT_EQ(activeMonsters(), 3);
    const int expected[3][3] = {{624, 160, 2}, {720, 160, 1}, {944, 48, 3}};
    for (const auto &e : expected) {
        bool found = false;
        for (const Monster &m : monst)
            found |= m.active && m.x == e[0] && m.y == e[1] && m.kind == e[2];
        EXPECT_TRUE(found) << "monster of kind " << e[2] << " at " << e[0];
    }
    // The load resets the checkpoint flag.
    EXPECT_EQ(checkpoint, 0);
}

TEST_F(LevelTest, StepFollowsTheStartInLongLevels) {
    // step is startx - 16, raised to 0 and then lowered to columns * 16 - 321. Start 1590 in 100
    // columns gives 1574, lowered to 1279; start 8 gives -8, raised to 0; 21 columns cap step at
    // 336 - 321 = 15.
    const struct {
        int columns, startx, step;
    } cases[] = {{100, 16, 0}, {100, 500, 484}, {100, 1590, 1600 - 321}, {30, 8, 0}, {21, 100, 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, start " << c.startx);
        setStart(c.startx, 100, 1);
        load(LevelFile(c.columns));
        EXPECT_EQ(step, c.step);
    }
}

TEST_F(LevelTest, FruitStarsAndGhosts) {
    // A simplyGo other than -1 turns stars into the fruit code, counts none and leaves the door
    // open; with -1, stars are counted and the door is closed. fruitType 0 to 3 selects codes 42,
    // 231, 232 and 233.
    const struct {
        int simply, fruit;
        int starAfter, fruitAfter, stars, doorTile;
    } cases[] = {
        {-1, 2, TILE_STAR, 232, 1, TILE_DOOR_CLOSED_TL},
        {1, 2, 232, 232, 0, TILE_DOOR_OPEN_TL},
        {1, 0, 42, 42, 0, TILE_DOOR_OPEN_TL},
        {-1, 3, TILE_STAR, 233, 1, TILE_DOOR_CLOSED_TL},
        {-1, 1, TILE_STAR, 231, 1, TILE_DOOR_CLOSED_TL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "simplyGo " << c.simply << " fruitType " << c.fruit);
        simplyGo = c.simply;
        fruitType = c.fruit;
        LevelFile file(30);
        file.put(4, 5, TILE_STAR);
        file.put(5, 5, TILE_FRUIT);
        file.put(6, 2, TILE_GHOST_A);
        file.put(6, 3, TILE_GHOST_B);
        file.put(8, 8, TILE_DOOR_OPEN_TL);
        load(file);
        EXPECT_EQ(cellData(4, 5), c.starAfter);
        EXPECT_EQ(cellData(5, 5), c.fruitAfter);
        EXPECT_EQ(stars, c.stars);
        EXPECT_EQ(cellData(8, 8), c.doorTile);
        // Both ghost codes end as the same marker tile.
        EXPECT_EQ(cellData(6, 2), TILE_GHOST_MARK);
        EXPECT_EQ(cellData(6, 3), TILE_GHOST_MARK);
    }
}

TEST_F(LevelTest, RandomFruitIsOneOfTheFour) {
    LevelFile file(30);
    // fruitType is -1 from SetUp, and each of the 30 fruit tiles must end as one of the four fruit
    // codes.
    for (int c = 0; c < 30; c++) file.put(c, 4, TILE_FRUIT);
    load(file);
    for (int c = 0; c < 30; c++) {
        int t = cellData(c, 4);
        EXPECT_TRUE(t == 42 || t == 231 || t == 232 || t == 233) << t;
    }
}

TEST_F(LevelTest, SixtyFourPlatformsAtMost) {
    LevelFile file(30);
    // 72 platform tiles fill columns 1 to 6, but only 64 are taken: columns 1 to 5 give 60, plus
    // rows 0 to 3 of column 6. So platform 63 sits at (96, 48) and cell (6, 4) keeps its tile.
    for (int c = 1; c <= 6; c++)
        for (int r = 0; r < 12; r++) file.put(c, r, TILE_PLATFORM);
    file.put(7, 0, TILE_GHOST_A);  // after the 64th platform: not interpreted
    file.put(7, 1, TILE_STAR);
    load(file);
    EXPECT_EQ(pcount, 64);
    EXPECT_EQ(platforms[0].x, 16);
    EXPECT_EQ(platforms[0].y, 0);
    // The first platform starts with dy 1.
    EXPECT_EQ(platforms[0].dy, 1);
    EXPECT_EQ(platforms[63].x, 96);
    EXPECT_EQ(platforms[63].y, 48);
    EXPECT_EQ(cellData(6, 3), 0);
    EXPECT_EQ(cellData(6, 4), TILE_PLATFORM);
    // Once the 64th platform is read nothing more is read: the ghost and star codes stay as
    // written and no star is counted.
    EXPECT_EQ(cellData(7, 0), TILE_GHOST_A);
    EXPECT_EQ(cellData(7, 1), TILE_STAR);
    EXPECT_EQ(stars, 0);
}

TEST_F(LevelTest, ScanStartsMonstersOnceAndArmsTraps) {
    makeGrid(4);
    // Seven codes go down column 2. tileScan takes a pixel x, and 37 lies in column 2. Row r's
    // monster ends in monst[r], at the scanned x of 37 rather than the column's left edge.
    const int codes[] = {9, 13, 33, 53, 67, 121, 87};
    for (int r = 0; r < 7; r++) putTile(2, r, codes[r]);
    tileScan(2 * 16 + 5);
    // after is the code left in both grids, and kind 0 means no monster. Code 53 leaves 85 behind,
    // code 87 turns into 86 without a monster, and the other codes are cleared.
    const struct {
        int after, kind, dx;
    } expect[] = {{0, 1, -1},  {0, 2, -1}, {0, 3, -1}, {85, 5, -1},
                  {0, 6, -2},  {0, 6, -2}, {86, 0, 0}};
    for (int r = 0; r < 7; r++) {
        EXPECT_EQ(cellData(2, r), expect[r].after);
        EXPECT_EQ(cellOri(2, r), expect[r].after);
        if (!expect[r].kind) continue;
        EXPECT_EQ(monst[r].x, 37);
        EXPECT_EQ(monst[r].y, 16 * r);
        EXPECT_EQ(monst[r].kind, expect[r].kind);
        EXPECT_EQ(monst[r].dx, expect[r].dx);
    }
    EXPECT_EQ(activeMonsters(), 6);
    // The column now holds only 0, 85 and 86, so scanning it again starts no new monster.
    tileScan(2 * 16);
    EXPECT_EQ(activeMonsters(), 6);
    // outside the grid nothing is scanned
    tileScan(-1);
    tileScan(4 * 16);
}

TEST_F(LevelTest, FullMonsterPoolLosesTheMonsterButReplacesItsTile) {
    makeGrid(4);
    // With every slot taken the monster has nowhere to go, yet its code 9 is still cleared.
    for (Monster &m : monst) m.active = 1;
    putTile(1, 4, 9);
    tileScan(16);
    EXPECT_EQ(cellData(1, 4), 0);
}

TEST_F(LevelTest, MoveForwardScrollsAndScans) {
    load(LevelFile(100));
    ASSERT_EQ(step, 0);
    // Zero and negative amounts leave step where it is.
    moveForward(0);
    moveForward(-5);
    EXPECT_EQ(step, 0);
    // Column 22 starts at pixel 352 and scanning reaches step + 336, so a step of 15 stops at 351
    // and one more pixel reaches it.
    putTile(22, 10, 9);
    moveForward(15);
    EXPECT_EQ(step, 15);
    EXPECT_EQ(activeMonsters(), 0);
    moveForward(1);  // step + 336 reaches column 22
    EXPECT_EQ(activeMonsters(), 1);
    // A huge step is clamped to 100 * 16 - 321 = 1279.
    moveForward(10000);
    EXPECT_EQ(step, 1600 - 321);
}

TEST_F(LevelTest, TheMapsArchiveServesNamedLevels) {
    LevelFile file(25);
    file.put(3, 4, 5);
    // The entry is named glump403.bin while loadLevel gets the bare name. With the archive folder
    // set to the temporary folder, the level comes from maps.qpk, and its marker at (3, 4) gives
    // the start (48, 48).
    writeFile(dir + "/maps.qpk", buildArchive("glump403.bin", file.bytes()));
    setArchiveFolder(dir.c_str());
    loadLevel("glump403");
    EXPECT_EQ(mapLength, 25);
    EXPECT_EQ(startx, 48);
    EXPECT_EQ(starty, 48);
    // EXPECT_EXIT runs the call in a child process, so the exit on an unknown name leaves this
    // test's state untouched.
    EXPECT_EXIT(loadLevel("glump404"), ::testing::ExitedWithCode(1), "Can't load file");
}

TEST_F(LevelTest, HandMadeLevelRunsForHundredsOfFrames) {
    LevelFile file(40);
    for (int r = 9; r <= 10; r++) {
        file.put(2, r, 21);
        file.put(9, r, 21);
    }
    file.put(5, 10, 9);              // a DAVAV between two walls
    file.put(14, 5, TILE_PLATFORM);  // a lift over the floor
    file.put(11, 8, TILE_PUSH);
    file.put(11, 9, TILE_STAR);
    file.put(12, 3, TILE_DOOR_OPEN_TL);
    load(file);
    // The hero is placed at x 600 on no lift, to the right of the walls, the monster and the lift.
    Figure hero = {};
    hero.x = 600;
    hero.platform = -1;
    // A falling block is started for the push tile at pixel (176, 128), which is column 11, row 8.
    startAnim(11 * 16, 8 * 16, ANIM_BLOCK_FALL);
    // highest starts below every row's y so that min records the lift's top, and lowest starts at
    // 0 for max.
    int lowest = 0, highest = 200;
    for (int frame = 0; frame < 600; frame++) {
        updateAnims(&hero);
        for (Monster &m : monst) updateMonster(&m, &hero, step);
        updatePlatforms(&hero);
        lowest = std::max(lowest, platforms[0].y);
        highest = std::min(highest, platforms[0].y);
    }
    // Afterwards the push block rests on row 10 above the floor and the star at row 9 is kept. No
    // animation slot is still running and no TILE_MOVING code is left in the grid.
    EXPECT_EQ(cellData(11, 8), 0);
    EXPECT_EQ(cellData(11, 9), TILE_STAR);
    EXPECT_EQ(cellData(11, 10), TILE_PUSH);
    for (const AnimSlot &a : aos) EXPECT_FALSE(a.active);
    for (int i = 0; i < mapLength * 12; i++) EXPECT_NE(mapData[i], TILE_MOVING) << i;
    ASSERT_EQ(activeMonsters(), 1);
    // The walls in columns 2 and 9 keep the monster between x 48 and 128, on row 10 (y 160).
    EXPECT_GE(monst[0].x, 48);
    EXPECT_LE(monst[0].x, 128);
    EXPECT_EQ(monst[0].y, 160);
    // The lift stays in column 14 and travels between y 0 and 160.
    EXPECT_EQ(platforms[0].x, 224);
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(lowest, 160);
}

// a level with one star and its door's top-left tile at (col, row); col -1: no door
Bytes starLevel(int col, int row) {
    LevelFile f(30);
    f.put(5, 5, TILE_STAR);
    if (col >= 0) f.put(col, row, TILE_DOOR_OPEN_TL);
    return f.bytes();
}

Bytes shortLevel() {
    // A 30-column level with its last cell byte dropped, one byte shorter than 2 + 360.
    Bytes b = LevelFile(30).bytes();
    b.pop_back();
    return b;
}

TEST_F(LevelTest, DamagedLevelsAreRefused) {
    // Each case must make loadLevel exit with status 1. The causes are too few bytes for the
    // header or the cells, stars with no door, or a door whose right half would pass the last
    // column or whose lower half would pass row 11.
    const struct {
        const char *what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"header only half", {3}},
        {"one byte short", shortLevel()},
        {"stars without a door", starLevel(-1, 0)},
        {"door in the last column", starLevel(29, 3)},
        {"door in the bottom row", starLevel(9, 11)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(TEST_MAP_PATH, c.bytes);
        EXPECT_EXIT(loadLevel(nullptr), ::testing::ExitedWithCode(1), "Can't load file");
    }
    // With no file at all the loader exits the same way.
    std::remove(TEST_MAP_PATH);
    EXPECT_EXIT(loadLevel(nullptr), ::testing::ExitedWithCode(1), "Can't load file");
    // a door-less level without stars is fine (the title level has none)
    load(LevelFile(30));
    EXPECT_EQ(stars, 0);
}

// A test map that is no plain file is missing, and a pipe without a writer must not hold the
// game up: it stops at once with the usual message.
TEST_F(LevelTest, TestMapThatIsNoFileIsMissing) {
    std::remove(TEST_MAP_PATH);
    // A FIFO and then a folder are made where the test map goes. alarm(5) ends the child by a
    // signal if opening the FIFO blocks, which fails the exit-code check instead of hanging.
    ASSERT_EQ(mkfifo(TEST_MAP_PATH, 0644), 0);
    EXPECT_EXIT(
        {
            alarm(5);
            loadLevel(nullptr);
        },
        ::testing::ExitedWithCode(1), "Can't load file: maps/test.bin");
    std::remove(TEST_MAP_PATH);
    ASSERT_EQ(mkdir(TEST_MAP_PATH, 0755), 0);
    EXPECT_EXIT(loadLevel(nullptr), ::testing::ExitedWithCode(1), "Can't load file: maps/test.bin");
    rmdir(TEST_MAP_PATH);
}

}  // namespace
