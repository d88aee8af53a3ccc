// The level compiler, run as the build runs it: what it refuses (naming the file, the line and
// the cell, and writing nothing), the exact bytes it writes, and what the shipped levels hold.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "world/tiles.h"

static const char *const MAPC = GLUMP_BUILD_DIR "/tools/mapc/mapc";

static const char *const LEGEND =
    "# a legend of its own, so that the cases do not follow edits of the shipped one\n"
    "tile . 0\n"
    "tile = top\n"
    "tile # fill\n"
    "tile ~ surface\n"
    "tile @ 65\n"
    "tile * 41\n"
    "tile [ 27\n"
    "tile ] 28\n"
    "tile { 47\n"
    "tile } 48\n"
    "tile c 38  closed door pieces\n"
    "tile k 39\n"
    "tile b 58\n"
    "tile e 59\n"
    "tile ! 17\n"
    "tile L 66\n"
    "tile Z 250\n"
    "tile i 24\n";

// A small sound level: rows 0..11, start at (1, 8), a star at (2, 9), the door at (4, 8).
static const std::vector<std::string> GOOD_ROWS = {
    "......", "......", "......", "......", "......", "......",
    "......", "......", ".@..[]", "..*.{}", "======", "######"};

struct MapcRun {
    int status;
    std::string messages;
    bool wrote;
    std::vector<unsigned char> bytes;
};

static std::string readText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

static void writeText(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// "name:" and "set:" take lines 1 and 2, "map" line 3, so row r of the grid is line 4 + r.
static std::string levelSource(const std::vector<std::string> &rows, const char *header = "set: meadow") {
    std::string text = std::string("name: case\n") + header + "\nmap\n";
    for (const std::string &row : rows) text += row + "\n";
    return text;
}

class MapcTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        char pattern[] = "/tmp/test_mapcXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        writeText(dir + "/legend.txt", LEGEND);
    }
    void TearDown() override {
        std::string command = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    MapcRun compile(const std::string &source, bool namedLegend = true) {
        std::string src = dir + "/level.txt", out = dir + "/level.bin", log = dir + "/log.txt";
        std::remove(out.c_str());
        writeText(src, source);
        std::string command = std::string(MAPC) + (namedLegend ? " --legend " + dir + "/legend.txt" : "") +
                              " " + src + " " + out + " 2>" + log;
        int status = std::system(command.c_str());
        MapcRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(log), false, {}};
        std::ifstream bin(out, std::ios::binary);
        run.wrote = bin.good();
        run.bytes.assign(std::istreambuf_iterator<char>(bin), std::istreambuf_iterator<char>());
        return run;
    }
};

struct BadCase {
    const char *what;
    std::vector<std::string> rows;
    const char *header;
    int col, row;  // the cell the message must name; -1 when the fault has no cell
    const char *says;
};

// GOOD_ROWS with some rows replaced.
static std::vector<std::string> edited(std::initializer_list<std::pair<int, const char *>> rows) {
    std::vector<std::string> result = GOOD_ROWS;
    for (const auto &row : rows) result[row.first] = row.second;
    return result;
}

TEST_F(MapcTest, RefusesFaultyLevelsNamingFileAndCell) {
    const BadCase cases[] = {
        {"no start", edited({{8, "....[]"}}), "set: meadow", -1, -1, "no start marker"},
        {"no ground below the start", edited({{10, "=.===="}, {11, "#.####"}}), "set: meadow", 1, 8,
         "no ground below the start"},
        {"two starts", edited({{8, ".@.@[]"}}), "set: meadow", 3, 8, "second start marker"},
        {"stars without a door", edited({{8, ".@...."}, {9, "..*..."}}), "set: meadow", 2, 9,
         "no door"},
        {"door without its bottom-right", edited({{9, "..*.{."}}), "set: meadow", 5, 9, "piece 48"},
        {"door without its top-left", edited({{8, ".@...]"}}), "set: meadow", 4, 8, "piece 27"},
        {"door hanging off the bottom", edited({{8, ".@...."}, {9, "..*..."}, {11, "####[]"}}),
         "set: meadow", 4, 11, "piece 47"},
        {"two doors", edited({{2, "[]...."}, {3, "{}...."}}), "set: meadow", 4, 8, "second door"},
        {"code above 241", edited({{5, "...Z.."}}), "set: meadow", 3, 5, "above 241"},
        {"idle hero code", edited({{5, "..i..."}}), "set: meadow", 2, 5, "code 24"},
        {"short row", edited({{4, "....."}}), "set: meadow", 5, 4, "ragged row"},
        {"long row", edited({{7, "......."}}), "set: meadow", 6, 7, "ragged row"},
        {"unknown character", edited({{3, "..x..."}}), "set: meadow", 2, 3, "unknown character 'x'"},
        {"ground piece without a set", GOOD_ROWS, "title: no", 0, 10, "no ground set"},
        {"checkpoint over nothing", edited({{3, "...!.."}, {10, "===.=="}, {11, "###.##"}}),
         "set: meadow", 3, 3, "checkpoint"},
        {"lift in the bottom row", edited({{11, "#L####"}}), "set: meadow", 1, 11, "bottom row"},
        {"lift resting on ground", edited({{9, ".L*.{}"}}), "set: meadow", 1, 9, "sink"},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.what);
        MapcRun run = compile(levelSource(c.rows, c.header));
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.wrote) << "a refused level must leave no file";
        std::string where = dir + "/level.txt:";
        if (c.col >= 0)
            where += std::to_string(4 + c.row) + ": cell (" + std::to_string(c.col) + ", " +
                     std::to_string(c.row) + "): ";
        EXPECT_EQ(run.messages.rfind(where, 0), 0u) << run.messages;
        EXPECT_NE(run.messages.find(c.says), std::string::npos) << run.messages;
    }
}

TEST_F(MapcTest, RefusesBrokenBlocksAndLegendLines) {
    const struct {
        const char *what, *source, *says;
        int line;
    } cases[] = {
        {"eleven rows", "set: meadow\nmap\n.\n.\n.\n.\n.\n.\n.\n.\n.\n.\n.\n", "only 11 of its 12 rows", 2},
        {"unknown header", "sett: meadow\n", "expected", 1},
        {"unknown ground set", "set: moon\n", "unknown ground set", 1},
        {"code above a byte", "tile Q 300\n", "neither a code", 1},
        {"no map", "set: meadow\n", "no map", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MapcRun run = compile(c.source);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.wrote);
        std::string where = dir + "/level.txt:" + (c.line ? std::to_string(c.line) + ":" : "");
        EXPECT_EQ(run.messages.rfind(where, 0), 0u) << run.messages;
        EXPECT_NE(run.messages.find(c.says), std::string::npos) << run.messages;
    }
}

// Blocks have exactly 12 rows, so a '#' line after them is a comment; when it is as wide as the
// block and made of legend characters it was most likely meant as a 13th row, and mapc says so
// (naming the file and the line) while still compiling the level.
TEST_F(MapcTest, WarnsOfAThirteenthRowReadAsComment) {
    const struct {
        const char *what, *after;
        bool warns;
    } cases[] = {
        {"a row of fill", "######", true},
        {"a row of mixed legend characters", "#=.=*#", true},
        {"a comment", "# the next stretch", false},
        {"a narrower line of fill", "#####", false},
        {"a line with a character outside the legend", "##xx##", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MapcRun run = compile(levelSource(GOOD_ROWS) + c.after + "\n");
        EXPECT_EQ(run.status, 0) << run.messages;
        EXPECT_TRUE(run.wrote);
        EXPECT_EQ(run.bytes.size(), 2u + 6 * 12) << "the line is never part of the grid";
        if (c.warns) {
            EXPECT_EQ(run.messages.rfind(dir + "/level.txt:16: warning: ", 0), 0u) << run.messages;
            EXPECT_NE(run.messages.find("13th row"), std::string::npos) << run.messages;
        } else {
            EXPECT_EQ(run.messages, "");
        }
    }
}

TEST_F(MapcTest, TitleLevelNeedsNoStart) {
    MapcRun run = compile(levelSource(edited({{8, "....[]"}}), "title: yes\nset: forest"));
    EXPECT_EQ(run.status, 0) << run.messages;
    ASSERT_EQ(run.bytes.size(), 2u + 6 * 12);
    EXPECT_EQ(run.bytes[2 + 0 * 12 + 10], 150);  // forest top
}

// Two map blocks side by side, a level-own legend line overriding the shared one, the ground set,
// the alternating water surface and a closed door written open (the game closes it itself).
TEST_F(MapcTest, CompilesToExactBytes) {
    const char *source =
        "# a comment\n"
        "name: good\n"
        "set: castle\n"
        "tile s 42  fruit, added by the level\n"
        "tile # 77  fill overridden with the castle wall\n"
        "map   the first stretch\n"
        "..\n..\n..\n..\n..\n..\n..\n.@\n..\n~~\n==\n##\n"
        "\n"
        "map\n"
        "...\n...\n...\n...\n...\n...\n...\n...\ncks\nbe*\n===\n###\n";
    const std::vector<unsigned char> expected = {
        4, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 160, 73, 77,
        0, 0, 0, 0, 0, 0, 0, 65, 0, 161, 73, 77,
        0, 0, 0, 0, 0, 0, 0, 0, 27, 47, 73, 77,
        0, 0, 0, 0, 0, 0, 0, 0, 28, 48, 73, 77,
        0, 0, 0, 0, 0, 0, 0, 0, 42, 41, 73, 77};
    MapcRun named = compile(source);
    EXPECT_EQ(named.status, 0) << named.messages;
    EXPECT_EQ(named.bytes, expected);
    MapcRun beside = compile(source, false);
    EXPECT_EQ(beside.bytes, expected) << "without --legend the legend.txt beside the source counts";
}

// 300 columns are stored as 299 = 0x012B, low byte first.
TEST_F(MapcTest, WideLevelHeader) {
    std::vector<std::string> rows(12, std::string(300, '.'));
    rows[8][0] = '@';
    rows[10] = std::string(300, '=');
    MapcRun run = compile(levelSource(rows));
    ASSERT_EQ(run.status, 0) << run.messages;
    ASSERT_EQ(run.bytes.size(), 2u + 300 * 12);
    EXPECT_EQ(run.bytes[0], 0x2B);
    EXPECT_EQ(run.bytes[1], 0x01);
}

static std::vector<unsigned char> readLevel(const std::string &path) {
    std::string text = readText(path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

static std::set<int> codesIn(const std::vector<unsigned char> &level) {
    return std::set<int>(level.begin() + (level.size() > 2 ? 2 : level.size()), level.end());
}

// Each rule by one code that shows it in a level file.
static const struct {
    const char *rule;
    int codes[2];
} RULE_CODES[] = {
    {"star", {41, 41}},        {"door", {27, 27}},        {"fruit", {42, 42}},
    {"extra life", {26, 26}},  {"bonus", {137, 137}},     {"checkpoint", {17, 17}},
    {"push block", {25, 25}},  {"breakable", {40, 40}},   {"shining", {20, 20}},
    {"crumbling", {22, 22}},   {"lift", {66, 66}},        {"gate", {88, 88}},
    {"hidden trap", {87, 87}}, {"spikes", {105, 105}},    {"mine", {140, 140}},
    {"water", {85, 160}},      {"ghost", {61, 62}},       {"DAVAV", {9, 9}},
    {"VADOVU", {13, 13}},      {"DEDEZEVU", {33, 33}},    {"VARERAR", {53, 53}},
    {"YETI", {121, 67}},
};

static void expectEveryRule(const std::set<int> &codes) {
    for (const auto &r : RULE_CODES)
        EXPECT_TRUE(codes.count(r.codes[0]) || codes.count(r.codes[1])) << "no " << r.rule;
}

TEST(ShippedMaps, TestMapShowsEveryRule) {
    std::vector<unsigned char> map = readLevel(GLUMP_BUILD_DIR "/maps/test.bin");
    ASSERT_GT(map.size(), 2u);
    int columns = map[0] + map[1] * 256 + 1;
    EXPECT_EQ(map.size(), 2u + columns * 12u);
    expectEveryRule(codesIn(map));
}

TEST(ShippedMaps, LevelsAreLongEnoughAndTogetherUseEveryRule) {
    std::set<int> all;
    for (int n = 0; n <= 10; n++) {
        char path[256];
        std::snprintf(path, sizeof path, "%s/stage/maps/glump4%02d.bin", GLUMP_BUILD_DIR, n);
        SCOPED_TRACE(path);
        std::vector<unsigned char> level = readLevel(path);
        ASSERT_GT(level.size(), 2u);
        int columns = level[0] + level[1] * 256 + 1;
        EXPECT_EQ(level.size(), 2u + columns * 12u);
        if (n > 0) {
            EXPECT_GE(columns, 150);
            EXPECT_LE(columns, 450);
            std::set<int> codes = codesIn(level);
            all.insert(codes.begin(), codes.end());
        }
    }
    expectEveryRule(all);
}

static bool isWaterCode(int code) { return code == 85 || code == 145 || code == 146 || (code >= 160 && code <= 166); }

// An eaten pickup leaves an empty cell, and in water an empty cell is air: a pickup under the
// surface would be a second air pocket no one planned. Designed air pockets are empty cells with
// the pickup inside, so the rule is simply: no pickup with water right above it. A VARERAR's
// start cell turns into deep water, so it starts below the surface (water or a ceiling above),
// never in the surface row with air above it.
TEST(ShippedMaps, PickupsStayOutOfDeepWaterAndVarerarsBelowTheSurface) {
    const int pickups[] = {TILE_STAR, TILE_FRUIT, TILE_EXTRA_LIFE, TILE_BONUS, 231, 232, 233};
    for (int n = 0; n <= 10; n++) {
        char path[256];
        std::snprintf(path, sizeof path, "%s/stage/maps/glump4%02d.bin", GLUMP_BUILD_DIR, n);
        std::vector<unsigned char> level = readLevel(path);
        ASSERT_GT(level.size(), 2u) << path;
        int columns = static_cast<int>((level.size() - 2) / 12);
        for (int c = 0; c < columns; c++)
            for (int r = 1; r < 12; r++) {
                int code = level[2 + c * 12 + r], above = level[2 + c * 12 + r - 1];
                for (int pickup : pickups) {
                    EXPECT_FALSE(code == pickup && isWaterCode(above))
                        << path << ": pickup " << code << " under water at (" << c << ", " << r << ")";
                }
                if (code == 53) {
                    EXPECT_TRUE(isWaterCode(above) || block_type[above] != BLOCK_PASSABLE)
                        << path << ": VARERAR in the surface at (" << c << ", " << r << ")";
                }
            }
        for (int c = 0; c < columns; c++)
            EXPECT_NE(level[2 + c * 12], 53) << path << ": VARERAR in the top row at column " << c;
    }
}
