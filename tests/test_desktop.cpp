// The desktop keys in this process, on the dummy video driver: switching between window and full
// screen keeps the picture and gives the window its size back, F12 writes the presented output
// as a PNG read back by a decoder of the tests' own, and the keys never reach the game. What the
// backend makes of them (the window's mode, its focus events) is tested with each backend.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <regex>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "gfx/png.h"
#include "gfx/surface.h"
#include "gfx/video.h"
#include "input/events.h"
#include "input/folders.h"
#include "input/input.h"
#include "platform/platform.h"
#include "png_decode.h"

namespace {

std::deque<InputEvent> queue;

int pollQueue(InputEvent *event) {
    if (queue.empty()) return 0;
    *event = queue.front();
    queue.pop_front();
    return 1;
}

InputEvent key(int type, int sym, int mod = KEYMOD_NONE) {
    InputEvent e = {};
    e.type = type;
    e.key = sym;
    e.mod = mod;
    return e;
}

// every pixel of a surface as 0xRRGGBB
std::vector<uint32_t> pixelsOf(Surface *s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) {
            int r, g, b;
            readPixel(s, x, y, &r, &g, &b);
            out.push_back(static_cast<uint32_t>(r) << 16 | g << 8 | b);
        }
    return out;
}

// a picture with no two neighbours alike, so a shifted or half-copied frame shows
void paintPattern(int seed) {
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            uint32_t c = mapRGB(screen->format, (x * 7 + seed) & 0xFF, (y * 5 + x) & 0xFF,
                                (x ^ y ^ seed) & 0xFF);
            fillRect(screen, x, y, 1, 1, c);
        }
}

std::vector<std::string> filesIn(const std::string &folder) {
    std::vector<std::string> names;
    std::string cmd = "ls " + folder + " 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    char line[512];
    while (p && std::fgets(line, sizeof line, p)) {
        std::string name = line;
        names.push_back(name.substr(0, name.size() - 1));
    }
    if (p) pclose(p);
    return names;
}

std::string stampNow() {
    char text[32];
    std::time_t now = std::time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "glump4-%Y%m%d-%H%M%S", &local);
    return text;
}

class Desktop : public ::testing::Test {
  protected:
    std::string dir;
    char home[1024] = {};

    void SetUp() override {
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        char tmpl[] = "/tmp/glumpdeskXXXXXX";
        dir = mkdtemp(tmpl);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        saveFolder = nullptr;
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(0, startVideo());
        setEventSource(pollQueue);
        resetDefaultControls();
        lastKey = lastKeyTyped = lastKeySym = 0;
        pauseOnFocusLoss = 0;
        bpp = 16;
    }
    void TearDown() override {
        setEventSource(nullptr);
        queue.clear();
        gfxShutdown();
        stopPlatform();
        saveFolder = nullptr;
        ASSERT_EQ(chdir(home), 0);
        std::system(("rm -rf " + dir).c_str());
    }
    void openVideo(int fullScreen, int scaling) {
        fs = fullScreen;
        ScalingMethod = scaling;
        screen = gfxSetVideoMode();
        ASSERT_NE(screen, nullptr);
        gfxInitColors();
        gfxPrepareBlackScreen();
    }
    void poll(const std::vector<InputEvent> &events) {
        queue.assign(events.begin(), events.end());
        checkInput();
    }
    // what the player sees, as last presented
    Picture output() {
        Picture p;
        grabOutput(&p);
        return p;
    }
};

// ---- full screen and back

struct ToggleCase {
    const char *what;
    int fs, scaling;              // as the command line left them
    int fullScaling;              // the scaler while full screen
};

void PrintTo(const ToggleCase &c, std::ostream *os) { *os << c.what; }

// plain doubling is the backend's when it scales frames itself
bool gameDoubles(int scaling) { return scaling > 1 || (scaling == 1 && !canScaleFrames()); }

class Toggle : public Desktop, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(Toggle, FullScreenAndBackKeepThePictureAndTheWindowSize) {
    const ToggleCase &c = GetParam();
    openVideo(c.fs, c.scaling);
    int startW = output().w;
    paintPattern(3);
    std::vector<uint32_t> picture = pixelsOf(screen);

    ASSERT_EQ(toggleFullScreen(), 0);
    EXPECT_EQ(fs, !c.fs);
    int nowFull = !c.fs;
    EXPECT_EQ(ScalingMethod, nowFull ? c.fullScaling : c.scaling);
    if (nowFull) {
        EXPECT_EQ(fscreen != nullptr, gameDoubles(c.fullScaling));
        EXPECT_EQ(output().w, 640) << "full screen is always doubled";
        EXPECT_EQ(output().h, 480);
    }
    EXPECT_EQ(pixelsOf(screen), picture) << "the back buffer keeps its picture";

    ASSERT_EQ(toggleFullScreen(), 0);
    EXPECT_EQ(fs, c.fs);
    EXPECT_EQ(ScalingMethod, c.scaling);
    EXPECT_EQ(output().w, startW);
    EXPECT_EQ(fscreen != nullptr, gameDoubles(c.scaling));
    EXPECT_EQ(pixelsOf(screen), picture);
    // the named colours still fit the back buffer
    EXPECT_EQ(BLACK, mapRGB(screen->format, 0, 0, 0));
    EXPECT_EQ(YELLOW, mapRGB(screen->format, 255, 255, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Toggle,
    ::testing::Values(ToggleCase{"a 320 x 240 window gets plain doubling", 0, 0, 1},
                      ToggleCase{"a Scale2X window keeps its scaler", 0, 2, 2},
                      ToggleCase{"a game started full screen gets a doubled window", 1, 1, 1},
                      ToggleCase{"full screen with scanlines", 1, 3, 3}));

// ---- the keys never reach the game

struct KeyCase {
    const char *what;
    std::vector<InputEvent> events;
    int toggles;  // how often the output switched
    int typed;    // what the game saw released
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.what; }

class DesktopKeys : public Desktop, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DesktopKeys, SwitchTheOutputAndNeverReachTheGame) {
    const KeyCase &c = GetParam();
    openVideo(0, 0);
    lastKeySym = 0;
    poll(c.events);
    EXPECT_EQ(fs, c.toggles % 2);
    EXPECT_EQ(lastKeyTyped, c.typed);
    EXPECT_EQ(lastKey & INPUT_START, 0);
    if (!c.typed) {
        EXPECT_NE(lastKeySym, KEY_RETURN);
    }
    EXPECT_NE(lastKeySym, KEY_F11);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DesktopKeys,
    ::testing::Values(
        KeyCase{"Alt+Enter switches",
                {key(EVENT_KEY_DOWN, KEY_LALT), key(EVENT_KEY_DOWN, KEY_RETURN, KEYMOD_LALT),
                 key(EVENT_KEY_UP, KEY_RETURN, KEYMOD_LALT), key(EVENT_KEY_UP, KEY_LALT)},
                1, 0},
        KeyCase{"the right Alt too, and Return let go after Alt is no start either",
                {key(EVENT_KEY_DOWN, KEY_RALT), key(EVENT_KEY_DOWN, KEY_RETURN, KEYMOD_RALT),
                 key(EVENT_KEY_UP, KEY_RALT), key(EVENT_KEY_UP, KEY_RETURN)},
                1, 0},
        KeyCase{"a second release of that Return, as a window system may send, is none either",
                {key(EVENT_KEY_DOWN, KEY_LALT), key(EVENT_KEY_DOWN, KEY_RETURN, KEYMOD_LALT),
                 key(EVENT_KEY_UP, KEY_LALT), key(EVENT_KEY_UP, KEY_RETURN), key(EVENT_KEY_UP, KEY_RETURN)},
                1, 0},
        KeyCase{"Return pressed again after Alt+Enter is start again",
                {key(EVENT_KEY_DOWN, KEY_LALT), key(EVENT_KEY_DOWN, KEY_RETURN, KEYMOD_LALT),
                 key(EVENT_KEY_UP, KEY_RETURN, KEYMOD_LALT), key(EVENT_KEY_UP, KEY_LALT),
                 key(EVENT_KEY_DOWN, KEY_RETURN), key(EVENT_KEY_UP, KEY_RETURN)},
                1, INPUT_START},
        KeyCase{"F11 switches, twice is back",
                {key(EVENT_KEY_DOWN, KEY_F11), key(EVENT_KEY_UP, KEY_F11), key(EVENT_KEY_DOWN, KEY_F11),
                 key(EVENT_KEY_UP, KEY_F11)},
                2, 0},
        KeyCase{"Return alone is start", {key(EVENT_KEY_DOWN, KEY_RETURN), key(EVENT_KEY_UP, KEY_RETURN)},
                0, INPUT_START},
        KeyCase{"Return pressed before Alt stays start",
                {key(EVENT_KEY_DOWN, KEY_RETURN), key(EVENT_KEY_DOWN, KEY_LALT),
                 key(EVENT_KEY_UP, KEY_RETURN, KEYMOD_LALT)},
                0, INPUT_START}));

TEST_F(Desktop, TheToggleKeysCannotBeBound) {
    openVideo(0, 0);
    START_KEY = -1;
    cfgStep = 0;
    cfgStatus = 1;
    for (int sym : {KEY_F11, KEY_F12}) {
        lastKeySym = 0;
        poll({key(EVENT_KEY_DOWN, sym)});
        configKey(&START_KEY);
        poll({key(EVENT_KEY_UP, sym)});
        EXPECT_EQ(START_KEY, -1) << sym;
        EXPECT_EQ(cfgStep, 0) << sym;
    }
    // Alt alone is an ordinary key; Return with it is not
    poll({key(EVENT_KEY_DOWN, KEY_LALT), key(EVENT_KEY_DOWN, KEY_RETURN, KEYMOD_LALT)});
    EXPECT_EQ(lastKeySym, KEY_LALT);
}

// ---- screenshots

std::vector<uint32_t> decodedShot(const std::string &folder) {
    std::vector<std::string> names = filesIn(folder);
    EXPECT_EQ(names.size(), 1u);
    if (names.size() != 1) return {};
    EXPECT_TRUE(std::regex_match(names[0], std::regex("glump4-[0-9]{8}-[0-9]{6}\\.png"))) << names[0];
    png_decode::Decoded d = png_decode::decodeFile(folder + "/" + names[0]);
    EXPECT_EQ(d.error, "");
    return d.px;
}

class Screenshot : public Desktop, public ::testing::WithParamInterface<int> {};

TEST_P(Screenshot, F12WritesThePresentedOutput) {
    int scaling = GetParam();
    openVideo(0, scaling);
    paintPattern(11);
    flipScreen();
    poll({key(EVENT_KEY_DOWN, KEY_F12), key(EVENT_KEY_UP, KEY_F12)});
    EXPECT_EQ(lastKeySym, 0) << "F12 never reaches the game";
    std::vector<uint32_t> shot = decodedShot("screenshots");
    EXPECT_EQ(shot.size(), scaling ? 640u * 480u : 320u * 240u);
    // the game's own output surface; SDL2 doubles plainly by itself, checked below
    if (!scaling || gameDoubles(scaling)) {
        Surface *presented = fscreen ? fscreen : screen;
        EXPECT_EQ(presented->w, scaling ? 640 : 320);
        EXPECT_TRUE(shot == pixelsOf(presented)) << "the picture is the presented output";
    }
    if (scaling == 1) {
        // plain doubling: every back-buffer pixel is a 2 x 2 block of the shot
        std::vector<uint32_t> back = pixelsOf(screen);
        ASSERT_EQ(shot.size(), 4 * back.size());
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++)
                ASSERT_EQ(shot[(2 * y + 1) * 640 + 2 * x + 1], back[y * 320 + x]) << x << "," << y;
    }
}

// 1x, plain doubling, Scale2X
INSTANTIATE_TEST_SUITE_P(Output, Screenshot, ::testing::Values(0, 1, 2));

TEST_F(Desktop, ShotsOfTheSameSecondGetNumbers) {
    openVideo(0, 0);
    for (int attempt = 0; attempt < 3; attempt++) {
        std::system("rm -rf screenshots");
        std::string before = stampNow();
        for (int i = 0; i < 3; i++) ASSERT_EQ(saveScreenshotPng(), 0);
        if (stampNow() != before) continue;  // a second boundary fell between them: again
        std::vector<std::string> names = filesIn("screenshots");
        std::vector<std::string> expected = {before + "-2.png", before + "-3.png", before + ".png"};
        EXPECT_EQ(names, expected);
        return;
    }
    FAIL() << "three shots never fitted into one second";
}

TEST_F(Desktop, AnInstalledGameKeepsThemInThePlayersDataFolder) {
    openVideo(0, 0);
    std::string data = dir + "/share/glump4";
    saveFolder = data.c_str();
    ASSERT_EQ(saveScreenshotPng(), 0);
    EXPECT_EQ(filesIn(data + "/screenshots").size(), 1u);
    struct stat info;
    ASSERT_EQ(stat((data + "/screenshots").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(filesIn("screenshots").empty()) << "nothing in the working directory";
}

TEST_F(Desktop, AShotThatCannotBeWrittenIsOneLineOnStandardError) {
    openVideo(0, 0);
    struct Place {
        const char *saveFolder;
        const char *plainFile;  // a file standing where the folder should be
    } places[] = {{"/dev/null/glump4", nullptr}, {nullptr, "screenshots"}};
    for (const Place &p : places) {
        saveFolder = p.saveFolder;
        if (p.plainFile) std::fclose(std::fopen(p.plainFile, "w"));
        testing::internal::CaptureStderr();
        EXPECT_NE(saveScreenshotPng(), 0);
        // the key too: the game goes on
        poll({key(EVENT_KEY_DOWN, KEY_F12), key(EVENT_KEY_UP, KEY_F12)});
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("glump4: no screenshot: ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "one line a shot: " << err;
    }
}

}  // namespace
