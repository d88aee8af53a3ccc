// Where an installed game keeps the player's files: the XDG path rules, the folders it creates,
// and the choice between the build folder and an installed tree (laid out here in a temporary
// folder: PREFIX/games for the binary, PREFIX/share/games/glump4/data for the archives).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/archive.h"
#include "input/config.h"
#include "input/folders.h"
#include "qpk_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string LONG_FOLDER = "/" + std::string(600, 'x');

struct PathCase {
    const char *what;
    const char *xdg;
    const char *home;
    const char *path;  // null: no path can be made
};

const PathCase PATH_CASES[] = {
    {"the variable's folder", "/srv/ann/cfg", "/home/ann", "/srv/ann/cfg/glump4"},
    {"trailing slashes dropped", "/srv/ann/cfg//", "/home/ann", "/srv/ann/cfg/glump4"},
    {"the root itself", "/", "/home/ann", "/glump4"},
    {"unset: below home", nullptr, "/home/ann", "/home/ann/.config/glump4"},
    {"empty: below home", "", "/home/ann/", "/home/ann/.config/glump4"},
    {"relative: ignored", "cfg", "/home/ann", "/home/ann/.config/glump4"},
    {"dot relative: ignored", "./cfg", "/home/ann", "/home/ann/.config/glump4"},
    {"a .. part: ignored", "/srv/../etc", "/home/ann", "/home/ann/.config/glump4"},
    {"a final .. part: ignored", "/srv/ann/..", "/home/ann", "/home/ann/.config/glump4"},
    {"dots inside a name are a name", "/srv/..ann", "/home/ann", "/srv/..ann/glump4"},
    {"too long: ignored", LONG_FOLDER.c_str(), "/home/ann", "/home/ann/.config/glump4"},
    {"no usable home", "", "", nullptr},
    {"a home with ..", nullptr, "/home/../root", nullptr},
    {"a relative home", nullptr, "home/ann", nullptr},
};

TEST(UserFolderPath, FollowsTheXdgRules) {
    for (const PathCase &c : PATH_CASES) {
        char out[1024] = "untouched";
        int made = userFolderPath(out, sizeof out, c.xdg, c.home, ".config");
        if (c.path) {
            EXPECT_TRUE(made) << c.what;
            EXPECT_STREQ(out, c.path) << c.what;
        } else {
            EXPECT_FALSE(made) << c.what;
        }
    }
    char small[12];
    EXPECT_FALSE(userFolderPath(small, sizeof small, "/srv/ann/cfg", "/home/ann", ".config"))
        << "a path that does not fit is no path";
}

class Folders : public ::testing::Test {
  protected:
    std::string top;
    fs::path previous;
    mode_t oldMask = 0;
    void SetUp() override {
        top = makeTempFolder();
        ASSERT_FALSE(top.empty());
        previous = fs::current_path();
        oldMask = umask(022);
        for (const char *v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "GLUMP4_DATA"}) {
            const char *value = std::getenv(v);
            saved.push_back(value ? std::string(value) : std::string("\1"));
        }
    }
    void TearDown() override {
        const char *names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "GLUMP4_DATA"};
        for (int i = 0; i < 4; i++) {
            if (saved[i] == "\1")
                unsetenv(names[i]);
            else
                setenv(names[i], saved[i].c_str(), 1);
        }
        umask(oldMask);
        fs::current_path(previous);
        fs::remove_all(top);
        configFolder = nullptr;
        saveFolder = nullptr;
        setArchiveFolder("./data");
        closeArchives();
    }
    static int modeOf(const std::string &path) {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
    }
    // PREFIX/games and PREFIX/share/games/glump4/data with a gfx archive holding marker.bmp
    std::string install(const std::string &prefix) {
        fs::create_directories(prefix + "/games");
        std::string data = prefix + "/share/games/glump4/data";
        fs::create_directories(data);
        EXPECT_TRUE(writeQpk(data + "/gfx.qpk", {{"marker.bmp", {'i', 'n'}}}));
        return data;
    }
    std::string work() {
        std::string dir = top + "/work";
        fs::create_directories(dir);
        fs::current_path(dir);
        return dir;
    }

  private:
    std::vector<std::string> saved;
};

TEST_F(Folders, MissingFoldersAreMadeForThePlayerAlone) {
    std::string path = top + "/a/b/glump4";
    EXPECT_EQ(makeUserFolder(path.c_str()), 0);
    for (const std::string &p : {top + "/a", top + "/a/b", path}) EXPECT_EQ(modeOf(p), 0700) << p;
    fs::permissions(top + "/a", fs::perms(0755));
    EXPECT_EQ(makeUserFolder(path.c_str()), 0) << "a folder that is there is used";
    EXPECT_EQ(modeOf(top + "/a"), 0755) << "folders that were there keep their mode";
}

TEST_F(Folders, AFileInTheWayIsNoFolder) {
    std::ofstream(top + "/file") << "x";
    EXPECT_EQ(makeUserFolder((top + "/file").c_str()), ENOTDIR);
    EXPECT_NE(makeUserFolder((top + "/file/glump4").c_str()), 0);
    EXPECT_FALSE(fs::exists(top + "/file/glump4"));
}

TEST_F(Folders, TheBinarysOwnTreeComesFirst) {
    std::string beside = install(top + "/usr");
    std::string compiled = install(top + "/opt");
    EXPECT_EQ(findInstalledData((top + "/usr/games").c_str(), compiled.c_str()), beside);
    EXPECT_EQ(findInstalledData((top + "/elsewhere").c_str(), compiled.c_str()), compiled);
    EXPECT_EQ(findInstalledData(nullptr, compiled.c_str()), compiled);
    EXPECT_EQ(findInstalledData((top + "/elsewhere").c_str(), (top + "/none").c_str()), nullptr);
}

// a handheld's port: the launcher names the data/ beside the binary and starts the game in conf/
TEST_F(Folders, TheNamedDataFolderComesFirst) {
    std::string port = top + "/roms/ports/glump4";
    fs::create_directories(port + "/data");
    ASSERT_TRUE(writeQpk(port + "/data/gfx.qpk", {{"marker.bmp", {'p', 'o', 'r', 't'}}}));
    install(top + "/usr");
    std::string compiled = install(top + "/opt");
    setenv("GLUMP4_DATA", (port + "/data").c_str(), 1);
    EXPECT_EQ(findInstalledData((top + "/usr/games").c_str(), compiled.c_str()), port + "/data");

    std::string conf = port + "/conf";
    fs::create_directories(conf);
    fs::current_path(conf);
    setenv("XDG_CONFIG_HOME", conf.c_str(), 1);
    setenv("XDG_DATA_HOME", conf.c_str(), 1);
    placeFolders(port.c_str(), compiled.c_str());
    ASSERT_NE(configFolder, nullptr);
    ASSERT_NE(saveFolder, nullptr);
    EXPECT_EQ(std::string(configFolder), conf + "/glump4");
    EXPECT_EQ(std::string(saveFolder), conf + "/glump4");
    int32_t size = 0;
    unsigned char *entry = loadQPKFile(QPK_GFX, "marker", "bmp", &size);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(size, 4) << "the named archives, not the installed ones";
    std::free(entry);
}

TEST_F(Folders, AnUnusableNamedFolderIsNamedAndPassedOver) {
    std::string installed = install(top + "/usr");
    fs::create_directories(top + "/empty");
    const std::string unusable[] = {top + "/empty", top + "/missing", "relative/data",
                                    top + "/usr/share/../share/games/glump4/data"};
    for (const std::string &named : unusable) {
        setenv("GLUMP4_DATA", named.c_str(), 1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(findInstalledData((top + "/usr/games").c_str(), nullptr), installed) << named;
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("GLUMP4_DATA=" + named), std::string::npos) << err;
    }
    setenv("GLUMP4_DATA", "", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(findInstalledData((top + "/usr/games").c_str(), nullptr), installed);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "empty is unset";
}

TEST_F(Folders, AnInstalledGameKeepsThePlayersFilesInTheXdgFolders) {
    install(top + "/usr");
    std::string here = work();
    setenv("HOME", (top + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", "", 1);  // empty: the default below home
    setenv("XDG_DATA_HOME", (top + "/xdgdata").c_str(), 1);
    placeFolders((top + "/usr/games").c_str(), nullptr);
    ASSERT_NE(configFolder, nullptr);
    ASSERT_NE(saveFolder, nullptr);
    EXPECT_EQ(std::string(configFolder), top + "/home/.config/glump4");
    EXPECT_EQ(std::string(saveFolder), top + "/xdgdata/glump4");
    EXPECT_EQ(modeOf(configFolder), 0700);
    EXPECT_EQ(modeOf(saveFolder), 0700);
    EXPECT_EQ(std::string(filename(saveFolder, "hiscores", "dat")),
              top + "/xdgdata/glump4/hiscores.dat");

    // the archives come from the installed tree
    int32_t size = 0;
    unsigned char *entry = loadQPKFile(QPK_GFX, "marker", "bmp", &size);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(size, 2);
    std::free(entry);

    dumpConfig();
    EXPECT_TRUE(fs::exists(top + "/home/.config/glump4/glump4.cfg"));
    EXPECT_TRUE(fs::is_empty(here));
}

TEST_F(Folders, TheBuildFolderKeepsEverythingInTheWorkingDirectory) {
    install(top + "/usr");
    std::string here = work();
    fs::create_directories("data");
    ASSERT_TRUE(writeQpk("data/gfx.qpk", {{"marker.bmp", {'b', 'u', 'i', 'l', 'd'}}}));
    setenv("HOME", (top + "/home").c_str(), 1);
    placeFolders((top + "/usr/games").c_str(), nullptr);
    EXPECT_EQ(configFolder, nullptr);
    EXPECT_EQ(saveFolder, nullptr);
    EXPECT_FALSE(fs::exists(top + "/home"));
    int32_t size = 0;
    unsigned char *entry = loadQPKFile(QPK_GFX, "marker", "bmp", &size);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(size, 5);
    std::free(entry);
}

TEST_F(Folders, NothingInstalledLeavesTheWorkingDirectory) {
    work();
    setenv("HOME", (top + "/home").c_str(), 1);
    placeFolders((top + "/usr/games").c_str(), (top + "/none").c_str());
    EXPECT_EQ(configFolder, nullptr);
    EXPECT_EQ(saveFolder, nullptr);
    EXPECT_FALSE(fs::exists(top + "/home"));
}

TEST_F(Folders, AFolderThatCannotBeMadeIsNamedAndTheSettingsStayInMemory) {
    install(top + "/usr");
    std::string here = work();
    std::ofstream(top + "/blocked") << "a file, not a folder";
    setenv("HOME", (top + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (top + "/blocked").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    ::testing::internal::CaptureStderr();
    placeFolders((top + "/usr/games").c_str(), nullptr);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(top + "/blocked/glump4"), std::string::npos) << err;
    ASSERT_NE(saveFolder, nullptr);
    EXPECT_EQ(std::string(saveFolder), top + "/home/.local/share/glump4");

    dumpConfig();  // silently nowhere
    EXPECT_TRUE(fs::is_empty(here));
    EXPECT_TRUE(fs::is_regular_file(top + "/blocked"));
}

}  // namespace
