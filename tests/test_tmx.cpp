// Levels as Tiled maps, through the level compiler as the build runs it: what it refuses in a
// map (naming the file, the line and the cell, and writing nothing), the encodings Tiled saves,
// what an export holds, and every shipped level carried through a Tiled map unchanged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

static const char *const MAPC = GLUMP_BUILD_DIR "/tools/mapc/mapc";

// The small sound level of the text tests as Tiled saves it: start at (1, 8), a star at (2, 9),
// the door at (4, 8), meadow ground. Row r of the layer is line 10 + r.
static const char *const CSV_ROWS =
    "0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,0,0,0,0,\n"
    "0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,0,0,0,0,\n"
    "0,66,0,0,28,29,\n0,0,42,0,48,49,\n22,22,22,22,22,22,\n24,24,24,24,24,24\n";

static const char *const LEGEND =
    "tile . 0\ntile = top\ntile # fill\ntile @ 65\ntile * 41\n"
    "tile [ 27\ntile ] 28\ntile { 47\ntile } 48\n";

static const char *const TEXT_LEVEL =
    "name: case\nset: meadow\nmap\n"
    "......\n......\n......\n......\n......\n......\n"
    "......\n......\n.@..[]\n..*.{}\n======\n######\n";

static std::string goodTmx(const std::string &data = std::string("  <data encoding=\"csv\">\n") + CSV_ROWS + "</data>\n") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
           "width=\"6\" height=\"12\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"2\" "
           "nextobjectid=\"1\">\n"
           " <properties>\n"
           "  <property name=\"name\" value=\"case\"/>\n"
           "  <property name=\"set\" value=\"meadow\"/>\n"
           " </properties>\n"
           " <tileset firstgid=\"1\" source=\"../../build/tiled/glump4.tsx\"/>\n"
           " <layer id=\"1\" name=\"level\" width=\"6\" height=\"12\">\n" +
           data + " </layer>\n</map>\n";
}

struct MapcRun {
    int status;
    std::string messages;
    bool wrote;
    std::string output;
};

static std::string readText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

static void writeText(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

static bool fileExists(const std::string &path) { return std::ifstream(path).good(); }

static MapcRun runMapc(const std::string &args, const std::string &out, const std::string &log) {
    std::remove(out.c_str());
    // a reader that hangs fails the test instead of holding it up for ever (124 from timeout)
    int status = std::system(("timeout 120 " + std::string(MAPC) + " " + args + " 2>" + log).c_str());
    MapcRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(log), fileExists(out), readText(out)};
    return run;
}

class TmxTest : public ::testing::Test {
  protected:
    std::string dir;

    void SetUp() override {
        char pattern[] = "/tmp/test_tmxXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        writeText(dir + "/legend.txt", LEGEND);
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0); }

    // SOURCE (named name) compiled, or exported with "--tmx".
    MapcRun compile(const std::string &name, const std::string &source, const char *flags = "") {
        writeText(dir + "/" + name, source);
        std::string out = dir + (*flags ? "/out.tmx" : "/out.bin");
        return runMapc(std::string(flags) + " " + dir + "/" + name + " " + out, out, dir + "/log.txt");
    }
    std::string textBytes() {
        MapcRun run = compile("level.txt", TEXT_LEVEL);
        EXPECT_EQ(run.status, 0) << run.messages;
        return run.output;
    }
};

static std::string replaced(std::string text, const std::string &from, const std::string &to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(TmxTest, MapCompilesLikeItsTextSource) {
    MapcRun run = compile("level.tmx", goodTmx());
    ASSERT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(run.output, textBytes());
}

struct BadTmx {
    const char *what, *from, *to;
    int line, col, row;  // the line and cell the message names; line 0 for none, col -1 for no cell
    const char *says;
};

TEST_F(TmxTest, RefusesFaultyMapsNamingFileAndCell) {
    const BadTmx cases[] = {
        // the refusals every level gets
        {"no start", "0,66,0,0,28,29,", "0,0,0,0,28,29,", 0, -1, 0, "no start marker"},
        {"two starts", "0,66,0,0,28,29,", "0,66,0,66,28,29,", 18, 3, 8, "second start marker"},
        {"door without its bottom", "0,0,42,0,48,49,", "0,0,42,0,0,0,", 19, 4, 9, "piece 47"},
        {"idle hero", "0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,0,0,0,0,\n",
         "0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,0,0,0,0,\n0,0,25,0,0,0,\n", 15, 2, 5,
         "code 24"},
        {"lift in the bottom row", "24,24,24,24,24,24\n", "24,67,24,24,24,24\n", 21, 1, 11, "bottom row"},
        // what only a Tiled map can get wrong
        {"gid outside the tileset", "0,0,42,0,48,49,", "0,0,42,241,48,49,", 19, 3, 9, "outside the tileset"},
        {"flipped tile", "22,22,22,22,22,22,", "22,2147483670,22,22,22,22,", 20, 1, 10, "flipped or rotated"},
        {"rotated tile", "22,22,22,22,22,22,", "22,22,536870934,22,22,22,", 20, 2, 10, "flipped or rotated"},
        {"eleven rows", "height=\"12\" tilewidth", "height=\"11\" tilewidth", 2, -1, 0, "11 rows high"},
        {"small tiles", "tilewidth=\"16\" tileheight=\"16\"", "tilewidth=\"8\" tileheight=\"8\"", 2, -1, 0,
         "16 x 16"},
        {"isometric", "orthogonal", "isometric", 2, -1, 0, "orthogonal"},
        {"infinite", "infinite=\"0\"", "infinite=\"1\"", 2, -1, 0, "infinite"},
        {"two tile layers", "</map>",
         "<layer id=\"2\" name=\"more\" width=\"6\" height=\"12\"><data encoding=\"csv\"/></layer>\n</map>", 2, -1,
         0, "2 tile layers"},
        {"object layer", "</map>", "<objectgroup id=\"2\" name=\"notes\"/>\n</map>", 24, -1, 0, "not part of a level"},
        {"embedded tileset", "<tileset firstgid=\"1\" source=\"../../build/tiled/glump4.tsx\"/>",
         "<tileset firstgid=\"1\" name=\"glump4\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"240\" "
         "columns=\"20\"><image source=\"blocks.png\" width=\"320\" height=\"192\"/></tileset>",
         7, -1, 0, "embedded"},
        {"another tileset", "build/tiled/glump4.tsx", "build/tiled/other.tsx", 7, -1, 0, "other.tsx"},
        {"a gid missing", "24,24,24,24,24,24\n", "24,24,24,24,24\n", 9, -1, 0, "holds 71 gids"},
        {"not a gid", "22,22,22,22,22,22,", "22,22,x,22,22,22,", 20, -1, 0, "'x'"},
        {"unknown encoding", "encoding=\"csv\"", "encoding=\"base32\"", 9, -1, 0, "base32"},
        {"tiles as XML elements", "<data encoding=\"csv\">", "<data>", 9, -1, 0, "XML elements"},
        {"unknown property", "name=\"name\" value=\"case\"", "name=\"speed\" value=\"3\"", 4, -1, 0, "speed"},
        {"unknown ground set", "value=\"meadow\"", "value=\"moon\"", 5, -1, 0, "moon"},
        {"title not a bool", "name=\"name\" value=\"case\"", "name=\"title\" value=\"yes\"", 4, -1, 0, "bool"},
        {"broken XML", "</data>", "", 23, -1, 0, "end tag of <data>"},
        {"unknown entity", "value=\"case\"", "value=\"&nbsp;\"", 4, -1, 0, "&nbsp;"},
    };
    for (const BadTmx &c : cases) {
        SCOPED_TRACE(c.what);
        MapcRun run = compile("level.tmx", replaced(goodTmx(), c.from, c.to));
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.wrote) << "a refused map must leave no file";
        std::string where = dir + "/level.tmx:" + (c.line ? std::to_string(c.line) + ":" : "") + " ";
        if (c.col >= 0) where += "cell (" + std::to_string(c.col) + ", " + std::to_string(c.row) + "): ";
        EXPECT_EQ(run.messages.rfind(where, 0), 0u) << run.messages;
        EXPECT_NE(run.messages.find(c.says), std::string::npos) << run.messages;
    }
}

// Whatever a file holds, mapc ends with one message naming the file and the line, status 1,
// having read no more than a level's map may be: a damaged declaration, an endless device, a
// flood of attributes or of elements.
TEST_F(TmxTest, MalformedOrHugeInputEndsInOneMessage) {
    std::string manyAttributes = "<map";
    for (int i = 0; i < 200000; i++) manyAttributes += " a" + std::to_string(i) + "=\"\"";
    manyAttributes += "/>\n";
    std::string manySiblings = "<map>";
    for (int i = 0; i < 2500000; i++) manySiblings += "<a/>";
    manySiblings += "</map>\n";
    const struct {
        const char *what;
        std::string text;  // empty: the file is a link to /dev/zero
        int line;
        const char *says;
    } cases[] = {
        {"version cut", "<?xml version=\"1", 1, "without its end"},
        {"encoding cut", "<?xml version=\"1.0\" encoding=?>\n<map/>", 1, "damaged XML declaration"},
        {"encoding unquoted", "<?xml version=\"1.0\" encoding=UTF-8?>\n<map/>", 1, "damaged XML declaration"},
        {"encoding unclosed", "<?xml version=\"1.0\" encoding=\"UTF-8?>\n<map/>", 1, "damaged XML declaration"},
        {"another encoding", "<?xml version=\"1.0\" encoding='latin1'?>\n<map/>", 1, "only UTF-8"},
        {"a repeated attribute", "<map\nwidth=\"1\" width=\"2\"/>", 2, "a second attribute width"},
        {"200,000 attributes", manyAttributes, 1, "a level is an orthogonal map"},
        {"2,500,000 elements", manySiblings, 1, "more elements"},
        {"an endless device", "", 1, "past 16 MiB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir + "/level.tmx";
        std::remove(path.c_str());
        if (c.text.empty())
            ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
        else
            writeText(path, c.text);
        MapcRun run = runMapc("'" + path + "' " + dir + "/out.bin", dir + "/out.bin", dir + "/log.txt");
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.wrote);
        EXPECT_EQ(run.messages.rfind(path + ":" + std::to_string(c.line) + ": ", 0), 0u) << run.messages;
        EXPECT_NE(run.messages.find(c.says), std::string::npos) << run.messages;
        EXPECT_EQ(std::count(run.messages.begin(), run.messages.end(), '\n'), 1) << run.messages;
    }
    // a compiled level is bounded the same way
    std::string bin = dir + "/zero.bin";
    ASSERT_EQ(symlink("/dev/zero", bin.c_str()), 0);
    MapcRun run = runMapc(bin + " " + dir + "/out.bin", dir + "/out.bin", dir + "/log.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.messages, bin + ": over 786434 bytes, the largest level file\n");
}

// The gids of the CSV rows as Tiled keeps them in base64: 32-bit little-endian, row by row.
static std::vector<unsigned char> gidBytes() {
    std::vector<unsigned char> bytes;
    for (const char *p = CSV_ROWS; *p;) {
        char *end;
        unsigned long gid = std::strtoul(p, &end, 10);
        for (int i = 0; i < 4; i++) bytes.push_back(static_cast<unsigned char>(gid >> (8 * i)));
        p = end;
        while (*p == ',' || *p == '\n') p++;
    }
    return bytes;
}

static std::vector<unsigned char> deflated(const std::vector<unsigned char> &in, int windowBits) {
    std::vector<unsigned char> out(in.size() + 64);
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    z.next_in = const_cast<unsigned char *>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

static std::string base64(const std::vector<unsigned char> &in) {
    static const char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        unsigned long bits = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) | (i + 2 < in.size() ? in[i + 2] : 0);
        for (size_t k = 0; k < 4; k++) out += i + k <= in.size() ? DIGITS[(bits >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Tiled saves base64 with zlib by default; gzip and no compression are its other choices.
TEST_F(TmxTest, ReadsTheBase64LayerFormats) {
    std::vector<unsigned char> raw = gidBytes();
    ASSERT_EQ(raw.size(), 6u * 12 * 4);
    const struct {
        const char *attributes;
        std::vector<unsigned char> bytes;
    } formats[] = {
        {"encoding=\"base64\" compression=\"zlib\"", deflated(raw, 15)},
        {"encoding=\"base64\" compression=\"gzip\"", deflated(raw, 31)},
        {"encoding=\"base64\"", raw},
    };
    std::string expected = textBytes();
    for (const auto &f : formats) {
        SCOPED_TRACE(f.attributes);
        std::string data = std::string("  <data ") + f.attributes + ">\n   " + base64(f.bytes) + "\n  </data>\n";
        MapcRun run = compile("level.tmx", goodTmx(data));
        EXPECT_EQ(run.status, 0) << run.messages;
        EXPECT_EQ(run.output, expected);
    }
    std::vector<unsigned char> cut = deflated(raw, 15);
    cut.resize(cut.size() - 8);
    std::string data = "  <data encoding=\"base64\" compression=\"zlib\">\n   " + base64(cut) + "\n  </data>\n";
    MapcRun run = compile("level.tmx", goodTmx(data));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.messages.find("does not unpack"), std::string::npos) << run.messages;
}

// An export holds the codes as gid = code + 1 in CSV rows, the name and the ground set, and
// reads back to the same level.
TEST_F(TmxTest, ExportHoldsCodesNameAndSet) {
    MapcRun run = compile("level.txt", replaced(TEXT_LEVEL, "name: case", "name: rock & <roll>"), "--tmx");
    ASSERT_EQ(run.status, 0) << run.messages;
    const char *parts[] = {
        "orientation=\"orthogonal\"", "width=\"6\" height=\"12\" tilewidth=\"16\" tileheight=\"16\"",
        "<property name=\"name\" value=\"rock &amp; &lt;roll&gt;\"/>", "<property name=\"set\" value=\"meadow\"/>",
        "<tileset firstgid=\"1\" source=\"glump4.tsx\"/>",
    };
    for (const char *part : parts) EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
    EXPECT_NE(run.output.find(std::string("<data encoding=\"csv\">\n") + CSV_ROWS + "</data>"), std::string::npos)
        << run.output;
    std::string expected = textBytes();
    MapcRun back = compile("level.tmx", run.output);
    EXPECT_EQ(back.status, 0) << back.messages;
    EXPECT_EQ(back.output, expected);
}

// The title level needs no start and may hold the idle hero; the map says so in a property.
TEST_F(TmxTest, TitlePropertyCarriesTheTitleLevel) {
    std::string title = replaced(replaced(goodTmx(), "0,66,0,0,28,29,", "0,25,0,0,28,29,"),
                                 " </properties>", "  <property name=\"title\" type=\"bool\" value=\"true\"/>\n </properties>");
    MapcRun run = compile("level.tmx", title);
    ASSERT_EQ(run.status, 0) << run.messages;
    MapcRun exported = compile("level.bin", run.output, "--tmx");
    ASSERT_EQ(exported.status, 0) << exported.messages;
    EXPECT_NE(exported.output.find("<property name=\"title\" type=\"bool\" value=\"true\"/>"), std::string::npos)
        << "a compiled level without a start is the title level";
}

// Code 240 (a cell held by a moving block) has no picture, so no Tiled map can show it.
TEST_F(TmxTest, ExportRefusesCodesWithoutPicture) {
    std::string level = std::string("\x05\x00", 2) + std::string(6 * 12, '\0');
    level[2 + 12 * 3 + 7] = static_cast<char>(240);
    level[2 + 12 * 1 + 8] = 65;
    level[2 + 12 * 1 + 9] = 21;
    MapcRun run = compile("level.bin", level, "--tmx");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.wrote);
    EXPECT_EQ(run.messages.rfind(dir + "/level.bin: cell (3, 7): code 240 has no picture", 0), 0u) << run.messages;
}

struct ShippedLevel {
    const char *name, *bin;
};

static const ShippedLevel SHIPPED[] = {
    {"glump400", "stage/maps/glump400.bin"}, {"glump401", "stage/maps/glump401.bin"},
    {"glump402", "stage/maps/glump402.bin"}, {"glump403", "stage/maps/glump403.bin"},
    {"glump404", "stage/maps/glump404.bin"}, {"glump405", "stage/maps/glump405.bin"},
    {"glump406", "stage/maps/glump406.bin"}, {"glump407", "stage/maps/glump407.bin"},
    {"glump408", "stage/maps/glump408.bin"}, {"glump409", "stage/maps/glump409.bin"},
    {"glump410", "stage/maps/glump410.bin"}, {"test", "maps/test.bin"},
};

// Text -> level file -> Tiled map -> level file, and the build's own export -> level file: the
// same bytes every time.
TEST_F(TmxTest, ShippedLevelsSurviveTheRoundTrip) {
    for (const ShippedLevel &level : SHIPPED) {
        SCOPED_TRACE(level.name);
        std::string bin = std::string(GLUMP_BUILD_DIR) + "/" + level.bin, original = readText(bin);
        ASSERT_GT(original.size(), 2u);
        std::string tmx = dir + "/" + level.name + ".tmx", back = dir + "/back.bin", log = dir + "/log.txt";
        MapcRun exported = runMapc("--tmx " + bin + " " + tmx, tmx, log);
        ASSERT_EQ(exported.status, 0) << exported.messages;
        MapcRun again = runMapc(tmx + " " + back, back, log);
        ASSERT_EQ(again.status, 0) << again.messages;
        EXPECT_TRUE(again.output == original) << "through the map exported from the level file";
        std::string built = std::string(GLUMP_BUILD_DIR) + "/tiled/" + level.name + ".tmx";
        MapcRun fromBuild = runMapc(built + " " + back, back, log);
        ASSERT_EQ(fromBuild.status, 0) << fromBuild.messages;
        EXPECT_TRUE(fromBuild.output == original) << "through the map the build exported from the text";
    }
}
