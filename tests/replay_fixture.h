// Shared by the tests that drive the real game binary with recordings: small levels written by
// the test, recordings built from key presses, and a fixture that runs the game in a folder of
// its own (the real pictures, sounds and music; the maps archive or test map the test writes).
#ifndef GLUMP_TESTS_REPLAY_FIXTURE_H
#define GLUMP_TESTS_REPLAY_FIXTURE_H

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace replay_fixture {

enum { GROUND = 21, STAR = 41, CHECKPOINT = 17, SPIKES = 105, START = 65 };

// A level of the given width with ground on row 11; cells are (column, row, code).
struct Cell {
    int col, row, code;
};

inline std::string levelBytes(int width, const std::vector<Cell> &cells) {
    std::vector<unsigned char> grid(width * 12, 0);
    for (int c = 0; c < width; c++) grid[c * 12 + 11] = GROUND;
    for (const Cell &cell : cells) grid[cell.col * 12 + cell.row] = static_cast<unsigned char>(cell.code);
    std::string out;
    out += static_cast<char>((width - 1) & 0xFF);
    out += static_cast<char>((width - 1) >> 8);
    out.append(grid.begin(), grid.end());
    return out;
}

inline void addDoor(std::vector<Cell> *cells, int col, int row) {
    cells->push_back({col, row, 27});
    cells->push_back({col, row + 1, 47});
    cells->push_back({col + 1, row, 28});
    cells->push_back({col + 1, row + 1, 48});
}

enum Key { RETURN = 13, ESCAPE = 27, RIGHT = 275, LEFT = 276, CTRL = 306 };

struct Press {
    int poll;
    int key;
    bool hold;  // pressed at poll, released only when the recording says so
};

// a recording of level 1 (--level 1), or of the test map with test set
inline std::string recording(const std::vector<Press> &presses, int endPoll, bool test = false) {
    std::ostringstream out;
    out << "GLUMP4 REPLAY 1\nseed 99\nlevel " << (test ? 0 : 1) << "\ntest " << test << "\n";
    for (const Press &p : presses) {
        out << "k " << p.poll << " 1 " << p.key << " 0\n";
        if (!p.hold) out << "k " << p.poll + 1 << " 0 " << p.key << " 0\n";
    }
    out << "end " << endPoll << "\n";
    return out.str();
}

inline std::string releaseAt(int poll, int key) {
    return "k " + std::to_string(poll) + " 0 " + std::to_string(key) + " 0\n";
}

class PlayReplay : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/glumpplayXXXXXX";
        dir = mkdtemp(tmpl);
        std::string build = GLUMP_BUILD_DIR;
        std::string cmd = "mkdir -p " + dir + "/maps " + dir + "/data";
        for (const char *archive : {"gfx", "sound", "music"})
            cmd += " && ln -s " + build + "/data/" + archive + ".qpk " + dir + "/data/";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    void write(const std::string &name, const std::string &bytes) {
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out << bytes;
    }
    // the map as level 1 of the game's maps archive, with a bare title level beside it
    void writeLevelOne(const std::string &bytes) {
        write("glump401.bin", bytes);
        write("glump400.bin", levelBytes(40, {}));
        std::string cmd = std::string(GLUMP_BUILD_DIR) + "/tools/qpkpack/qpkpack " + dir +
                          "/data/maps.qpk " + dir + "/glump400.bin " + dir + "/glump401.bin";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string read(const std::string &name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // plays a recording on the given test map; returns the summary line, status in *status
    std::string play(const std::string &rec, const std::string &extra, int *status) {
        write("play.rec", rec);
        std::string cmd = "cd " + dir + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                          GLUMP_BINARY + " --replay play.rec --fast " + extra +
                          " >out.txt 2>err.txt </dev/null";
        int s = std::system(cmd.c_str());
        *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        return read("out.txt");
    }
};

}  // namespace replay_fixture

#endif
