// Shared by the tests that drive the real game binary with recordings: small levels written by
// the test, recordings built from key presses, and a fixture that runs the game in a folder of
// its own (the real pictures, sounds and music; the maps archive or test map the test writes).
#ifndef GLUMP_TESTS_REPLAY_FIXTURE_H
#define GLUMP_TESTS_REPLAY_FIXTURE_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
    // Plays a recording until the screenshot of poll `shotPoll` is taken, then sends `sig`.
    // The exit status, or -1 when the game was still running `grace` seconds after the signal
    // (it is then killed); -2 when the screenshot never came.
    int playUntilSignalled(const std::string &rec, int shotPoll, int sig, int grace = 5,
                           const std::vector<std::string> &extra = {}) {
        write("play.rec", rec);
        std::string shot = std::to_string(shotPoll) + ":ready.bmp";
        std::vector<std::string> args = {GLUMP_BINARY, "--replay", "play.rec", "--fast", "--shot", shot};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char *> argv;
        for (std::string &a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            int out = open((dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open((dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int none = open("/dev/null", O_RDONLY);
            if (chdir(dir.c_str()) != 0 || out < 0 || err < 0 || none < 0) _exit(126);
            dup2(out, 1);
            dup2(err, 2);
            dup2(none, 0);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        // the picture's name appearing is enough: the game is past that poll
        for (int waited = 0; access((dir + "/ready.bmp").c_str(), F_OK) != 0; waited += 10) {
            if (waitpid(pid, &status, WNOHANG) == pid) return -2;
            if (waited > 120000) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -2;
            }
            usleep(10000);
        }
        kill(pid, sig);
        for (int waited = 0; waited < grace * 1000; waited += 10) {
            if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
};

}  // namespace replay_fixture

#endif
