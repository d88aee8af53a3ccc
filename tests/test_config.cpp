// The configuration file, read and written in a temporary working directory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/config.h"
#include "input/input.h"
#include "qpk_fixture.h"
#include "sound/music.h"
#include "sound/sfx.h"

namespace {

const char *const CONFIG = "glump4.cfg";

void resetSettings() {
    resetDefaultControls();
    _mus_volume_100_ = 100;
    _sfx_volume_100_ = 15;
    mpFlags = 3;
    mpResamplingMode = 1;
    mpReverbDepth = mpReverbDelay = mpBassAmount = mpBassRange = 0;
    mpSurroundDepth = mpSurroundDelay = 0;
    cfgUp2Jump = 0;
}

void writeText(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// the names in a folder, sorted
std::vector<std::string> filesIn(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string readText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Config : public InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        if (HasFatalFailure()) return;
        getConfigFolder();
        resetSettings();
    }
    void TearDown() override {
        InTempFolder::TearDown();
        resetSettings();
    }
};

const char *const DEFAULT_FILE =
    "mus_volume=100\nsfx_volume=15\n"
    "j_jump=0\nj_pause=3\nj_start=7\nj_up=1\nj_down=4\nj_left=8\nj_right=2\n"
    "k_jump=306\nk_pause=27\nk_start=13\nk_up=273\nk_down=274\nk_left=276\nk_right=275\n"
    "mpFlagsOVERSAMPLING=1\nmpResamplingMode=1\nmpFlagsNOISE_REDUCTION=1\nmpFlagsREVERB=0\n"
    "mpReverbDepth=0\nmpReverbDelay=0\nmpFlagsMEGABASS=0\nmpBassAmount=0\nmpBassRange=0\n"
    "mpFlagsSURROUND=0\nmpSurroundDepth=0\nmpSurroundDelay=0\nup2jump=0\n";

TEST_F(Config, DefaultsAreWrittenAsTwentyNineLinesInOrder) {
    dumpConfig();
    EXPECT_EQ(readText(CONFIG), DEFAULT_FILE);
    EXPECT_FALSE(std::filesystem::exists(std::string(CONFIG) + ".tmp"));
}

TEST_F(Config, SettingsSurviveARoundTrip) {
    _mus_volume_100_ = 35;
    _sfx_volume_100_ = 80;
    JUMP_KEY = 'a';
    LEFT_KEY = 'z';
    START_KEY = 32;
    PAUSE_BUTTON = 11;
    DOWN_BUTTON = 0;
    mpFlags = 0x1F;
    mpResamplingMode = 2;
    mpReverbDepth = 30;
    mpReverbDelay = 90;
    mpBassAmount = 40;
    mpBassRange = 50;
    mpSurroundDepth = 20;
    mpSurroundDelay = 10;
    cfgUp2Jump = 7;
    dumpConfig();
    std::string text = readText(CONFIG);
    EXPECT_NE(text.find("k_jump=a\n"), std::string::npos);
    EXPECT_NE(text.find("k_start=32\n"), std::string::npos);
    EXPECT_NE(text.find("up2jump=1\n"), std::string::npos);

    resetSettings();
    loadConfig();
    EXPECT_EQ(_mus_volume_100_, 35);
    EXPECT_EQ(_sfx_volume_100_, 80);
    EXPECT_EQ(JUMP_KEY, 'a');
    EXPECT_EQ(LEFT_KEY, 'z');
    EXPECT_EQ(START_KEY, 32);
    EXPECT_EQ(UP_KEY, DEFAULT_UP_KEY);
    EXPECT_EQ(PAUSE_BUTTON, 11);
    EXPECT_EQ(DOWN_BUTTON, 0);
    EXPECT_EQ(mpFlags, 0x1F);
    EXPECT_EQ(mpResamplingMode, 2);
    EXPECT_EQ(mpReverbDepth, 30);
    EXPECT_EQ(mpReverbDelay, 90);
    EXPECT_EQ(mpBassAmount, 40);
    EXPECT_EQ(mpBassRange, 50);
    EXPECT_EQ(mpSurroundDepth, 20);
    EXPECT_EQ(mpSurroundDelay, 10);
    EXPECT_EQ(cfgUp2Jump, 1);
}

TEST_F(Config, DefaultDelaysComeBackClamped) {
    dumpConfig();
    loadConfig();
    EXPECT_EQ(mpReverbDelay, 40);
    EXPECT_EQ(mpBassRange, 10);
    EXPECT_EQ(mpSurroundDelay, 5);
    EXPECT_EQ(mpFlags, 3);
    EXPECT_EQ(JUMP_BUTTON, DEFAULT_JUMP_BUTTON);
    EXPECT_EQ(RIGHT_KEY, DEFAULT_RIGHT_KEY);
}

struct LineCase {
    const char *text;
    int *setting;
    int before;
    int after;
};

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.text; }

class ConfigLine : public Config, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ConfigLine, IsReadAndClamped) {
    *GetParam().setting = GetParam().before;
    writeText(CONFIG, GetParam().text);
    loadConfig();
    EXPECT_EQ(*GetParam().setting, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfigLine,
    ::testing::Values(LineCase{"mus_volume=150\n", &_mus_volume_100_, 50, 100},
                      LineCase{"mus_volume=-5\n", &_mus_volume_100_, 50, 100},
                      LineCase{"mus_volume=40\n", &_mus_volume_100_, 100, 40},
                      LineCase{"mus_volume=99999999999999\n", &_mus_volume_100_, 50, 100},
                      LineCase{"sfx_volume=101\n", &_sfx_volume_100_, 15, 100},
                      LineCase{"sfx_volume=0\n", &_sfx_volume_100_, 15, 0},
                      LineCase{"k_left=276\n", &LEFT_KEY, 'q', 276},
                      LineCase{"k_left=x\n", &LEFT_KEY, 276, 120},
                      LineCase{"garbage k_up=97\n", &UP_KEY, 273, 97},
                      LineCase{"k_jump=-1\n", &JUMP_KEY, 306, -1},
                      LineCase{"j_jump=-1\n", &JUMP_BUTTON, 5, 5},
                      LineCase{"j_jump=2\n", &JUMP_BUTTON, 0, 2},
                      LineCase{"mpFlagsOVERSAMPLING=0\n", &mpFlags, 3, 3},
                      LineCase{"mpFlagsREVERB=1\n", &mpFlags, 3, 7},
                      LineCase{"mpFlagsSURROUND=1\n", &mpFlags, 0, 16},
                      LineCase{"mpFlagsMEGABASS=2\n", &mpFlags, 0, 0},
                      LineCase{"mpResamplingMode=7\n", &mpResamplingMode, 2, 1},
                      LineCase{"mpResamplingMode=3\n", &mpResamplingMode, 1, 3},
                      LineCase{"mpReverbDelay=10\n", &mpReverbDelay, 0, 40},
                      LineCase{"mpReverbDelay=500\n", &mpReverbDelay, 0, 200},
                      LineCase{"mpReverbDepth=-3\n", &mpReverbDepth, 50, 0},
                      LineCase{"mpBassAmount=250\n", &mpBassAmount, 0, 100},
                      LineCase{"mpBassRange=0\n", &mpBassRange, 0, 10},
                      LineCase{"mpSurroundDelay=99\n", &mpSurroundDelay, 0, 40},
                      LineCase{"up2jump=5\n", &cfgUp2Jump, 0, 1},
                      LineCase{"up2jump=0\n", &cfgUp2Jump, 1, 0},
                      // the last line needs its newline to be seen at all
                      LineCase{"mus_volume=50\nup2jump=1", &cfgUp2Jump, 0, 0},
                      LineCase{"mus_volume=50\nup2jump=1\n", &cfgUp2Jump, 0, 1},
                      LineCase{"mus_volume=50\nup2jump=1", &_mus_volume_100_, 100, 50}));

TEST_F(Config, MissingKeyLineKeepsTheCurrentKey) {
    std::string text = DEFAULT_FILE;
    text.erase(text.find("k_jump=306\n"), 11);
    text.replace(text.find("k_left=276"), 10, "k_left=113");
    writeText(CONFIG, text);
    JUMP_KEY = 'q';
    loadConfig();
    EXPECT_EQ(JUMP_KEY, 'q');
    EXPECT_EQ(LEFT_KEY, 113);
}

TEST_F(Config, MissingOrEmptyFileChangesNothing) {
    _mus_volume_100_ = 45;
    JUMP_KEY = 'j';
    loadConfig();
    writeText(CONFIG, "");
    loadConfig();
    EXPECT_EQ(_mus_volume_100_, 45);
    EXPECT_EQ(JUMP_KEY, 'j');
}

// In a child process: saves the settings with the music volume given while every file may hold
// only 10 bytes, as on a disk that fills up halfway.
void saveOnAFullDisk(int volume) {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {10, 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    _mus_volume_100_ = volume;
    dumpConfig();
    std::exit(0);
}

TEST_F(Config, FailedSaveLeavesTheOldFileWhole) {
    _mus_volume_100_ = 40;
    dumpConfig();
    std::string saved = readText(CONFIG);
    // the disk fills up while the new file is written (a file size limit stands in for it)
    EXPECT_EXIT(saveOnAFullDisk(70), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readText(CONFIG), saved);
    loadConfig();
    EXPECT_EQ(_mus_volume_100_, 40);
    EXPECT_EQ(filesIn("."), std::vector<std::string>{CONFIG});
}

// A save killed halfway leaves its temporary file; whatever lies under that name later (a file,
// a link, a folder, a pipe) never stops a save, and an ordinary save leaves no file of its own.
TEST_F(Config, NoLeftoverOfAKilledSaveStopsTheNext) {
    // a save that waits on a pipe for ever ends the test as a failure
    alarm(60);
    const char *const names[] = {CONFIG, "hiscores.dat", "savegame.dat"};
    int (*const leftovers[])(const std::string &) = {
        [](const std::string &p) { return std::ofstream(p) << "torn" ? 0 : -1; },
        [](const std::string &p) { return symlink("/dev/zero", p.c_str()); },
        [](const std::string &p) { return symlink("nowhere/at/all", p.c_str()); },
        [](const std::string &p) { return mkdir(p.c_str(), 0755); },
        [](const std::string &p) { return mkfifo(p.c_str(), 0644); }};
    int kind = 0;
    for (auto leave : leftovers) {
        for (const char *name : names) {
            ASSERT_EQ(leave(std::string(name) + ".tmp"), 0) << kind;
            // and what an earlier run of the same process number may have left
            for (int serial = 0; serial < 16; serial++)
                ASSERT_EQ(leave(std::string(name) + "." + std::to_string(getpid()) + "-" +
                                std::to_string(serial) + ".tmp"),
                          0);
        }
        std::vector<std::string> before = filesIn(".");
        _mus_volume_100_ = 30 + kind;
        dumpConfig();
        EXPECT_EQ(saveBINFile("hiscores.dat", "table", 5), 0) << kind;
        EXPECT_EQ(saveBINFile("savegame.dat", "save", 4), 0) << kind;
        EXPECT_EQ(saveBINFile("savegame.dat", "again", 5), 0) << kind;
        EXPECT_NE(readText(CONFIG).find("mus_volume=" + std::to_string(30 + kind) + "\n"),
                  std::string::npos) << kind;
        EXPECT_EQ(readText("hiscores.dat"), "table");
        EXPECT_EQ(readText("savegame.dat"), "again");
        std::vector<std::string> after = before;
        for (const char *name : names)
            if (!std::count(after.begin(), after.end(), name)) after.push_back(name);
        std::sort(after.begin(), after.end());
        EXPECT_EQ(filesIn("."), after) << kind;
        for (const std::string &left : before)
            if (left.find(".tmp") != std::string::npos) std::filesystem::remove(left);
        kind++;
    }
    alarm(0);
}

// A link (or the name itself) that leads to a device, folder or pipe is never replaced by a
// plain file: the save is refused and said once on standard error, however often it is tried.
TEST_F(Config, OnlyARegularFileIsEverReplaced) {
    ASSERT_EQ(mkdir("folder.dat", 0755), 0);
    ASSERT_EQ(mkfifo("pipe.dat", 0644), 0);
    // a device of the test's own, as root can make one (a fault here must not hit /dev/null)
    bool device = mknod("null.dev", S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_EQ(symlink(device ? "null.dev" : "pipe.dat", "hiscores.dat"), 0);
    ASSERT_EQ(symlink("folder.dat", "savegame.dat"), 0);
    for (const char *path : {"hiscores.dat", "savegame.dat", "folder.dat", "pipe.dat"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(saveBINFile(path, "over", 4), -1) << path;
        EXPECT_EQ(saveBINFile(path, "over", 4), -1) << path;
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, std::string("glump4: ") + path +
                            " is no regular file; it is left as it is and not saved\n");
    }
    struct stat info;
    if (device) {
        ASSERT_EQ(lstat("null.dev", &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
    ASSERT_EQ(lstat("pipe.dat", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(filesIn("folder.dat"), std::vector<std::string>{});
    EXPECT_EQ(filesIn(".").size(), device ? 5u : 4u);
}

// The browser build copies each replaced file to its storage from this hook: it must hear of
// every whole file (by the path really written, behind a link) and of no failed save.
std::vector<std::string> savedPaths;
void noteSaved(const char *path) { savedPaths.push_back(path); }

TEST_F(Config, TheSavedHookHearsOfEveryReplacedFileAndNoFailedOne) {
    savedPaths.clear();
    setFileSavedHook(noteSaved);
    dumpConfig();
    EXPECT_EQ(saveBINFile("hiscores.dat", "abc", 3), 0);
    ASSERT_EQ(symlink("hiscores.dat", "alias.dat"), 0);
    EXPECT_EQ(saveBINFile("alias.dat", "def", 3), 0);
    // a folder under the name is not the game's to replace
    ASSERT_EQ(mkdir("savegame.dat", 0755), 0);
    EXPECT_EQ(saveBINFile("savegame.dat", "x", 1), -1);
    setFileSavedHook(nullptr);
    EXPECT_EQ(saveBINFile("hiscores.dat", "ghi", 3), 0);
    EXPECT_EQ(savedPaths, (std::vector<std::string>{"./glump4.cfg", "hiscores.dat", "hiscores.dat"}));
}

struct PathCase {
    const char *folder;
    const char *name;
    const char *extension;
    const char *path;
};

TEST(ConfigPath, FilesGoToTheConfigurationFolder) {
    const PathCase cases[] = {{nullptr, "glump4", "cfg", "./glump4.cfg"},
                              {nullptr, "hiscores", "dat", "./hiscores.dat"},
                              {"saves", "savegame", "dat", "./saves/savegame.dat"}};
    for (const PathCase &c : cases) EXPECT_STREQ(filename(c.folder, c.name, c.extension), c.path);
    getConfigFolder();
    EXPECT_EQ(configFolder, nullptr);
}

TEST_F(Config, WholeFilesLoadWithTheirSize) {
    writeText("five.bin", "hello");
    long size = -1;
    unsigned char *data = loadBINFile("five.bin", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(data), 5), "hello");
    EXPECT_EQ(data[5], '\0');
    std::free(data);

    size = -1;
    EXPECT_EQ(loadBINFile("absent.bin", &size), nullptr);
    writeText("empty.bin", "");
    EXPECT_EQ(loadBINFile("empty.bin", &size), nullptr);
    EXPECT_EQ(size, -1);

    FILE *f = std::fopen("five.bin", "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 3, SEEK_SET);
    EXPECT_EQ(binfilesize(f), 5);
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
}

// Only a regular file of at most 1 MiB is read; anything else by that name counts as missing,
// and a pipe without a writer must not hold the game up.
TEST_F(Config, OnlyRegularFilesOfAtMostOneMebibyteAreRead) {
    ASSERT_EQ(mkdir("folder.cfg", 0755), 0);
    ASSERT_EQ(mkfifo("pipe.cfg", 0644), 0);
    writeText("big.cfg", std::string((1 << 20) + 1, 'x'));
    writeText("mebibyte.cfg", std::string(1 << 20, 'x'));
    for (const char *path : {"folder.cfg", "pipe.cfg", "/dev/zero", "big.cfg"}) {
        EXPECT_EXIT(
            {
                alarm(5);
                long size = -1;
                std::exit(loadBINFile(path, &size) == nullptr && size == -1 ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), "")
            << path;
    }
    long size = 0;
    unsigned char *data = loadBINFile("mebibyte.cfg", &size);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 1 << 20);
    std::free(data);
}

// Saving writes through a symbolic link to its target, and leaves a file the player made
// read-only as it is: for the configuration, the hiscores and the savegame alike.
TEST_F(Config, SavingKeepsLinksAndReadOnlyFiles) {
    ASSERT_EQ(mkdir("real", 0755), 0);
    writeText("real/glump4.cfg", "old");
    ASSERT_EQ(symlink("real/glump4.cfg", CONFIG), 0);
    _mus_volume_100_ = 42;
    dumpConfig();
    struct stat info;
    ASSERT_EQ(lstat(CONFIG, &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_NE(readText("real/glump4.cfg").find("mus_volume=42\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("real/glump4.cfg.tmp"));

    // a link to a link, given as an absolute path, and one to a file not yet made
    std::string absolute = (std::filesystem::current_path() / "real" / "hiscores.dat").string();
    ASSERT_EQ(symlink(absolute.c_str(), "inner.dat"), 0);
    ASSERT_EQ(symlink("inner.dat", "hiscores.dat"), 0);
    EXPECT_EQ(saveBINFile("hiscores.dat", "new", 3), 0);
    EXPECT_EQ(readText(absolute), "new");
    EXPECT_EQ(lstat("hiscores.dat", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    ASSERT_EQ(symlink("loop.dat", "loop.dat"), 0);
    EXPECT_EQ(saveBINFile("loop.dat", "x", 1), -1);

    // read-only, directly or behind the link: untouched, even by root
    for (const char *path : {"savegame.dat", CONFIG}) {
        const std::string target = std::string(path) == CONFIG ? "real/glump4.cfg" : path;
        writeText(target, "kept");
        ASSERT_EQ(chmod(target.c_str(), 0444), 0);
        _mus_volume_100_ = 7;
        if (target == path)
            EXPECT_EQ(saveBINFile(path, "lost", 4), -1);
        else
            dumpConfig();
        EXPECT_EQ(readText(target), "kept") << path;
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0444u) << path;
        chmod(target.c_str(), 0644);
    }
}

TEST_F(Config, ReplacedFilesKeepTheirPermissions) {
    writeText(CONFIG, "old");
    ASSERT_EQ(chmod(CONFIG, 0600), 0);
    dumpConfig();
    struct stat info;
    ASSERT_EQ(stat(CONFIG, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
