// The title driven through the real game binary: attract mode, the menu and its five items, the
// hiscore view and the options screen. Every recording first leaves the three intro screens;
// the title map is exactly one screen wide, so it never scrolls and pictures of the same screen
// taken at different polls can be compared.
#include <unistd.h>

#include <cstdio>

#include "flow/savegame.h"
#include "gfx/bmp.h"
#include "replay_fixture.h"
#include "world/state.h"

namespace {

using namespace replay_fixture;

enum { UP = 273, DOWN = 274 };
// digit keys bound anew by a capture: start, left, right, up, down, jump, pause
enum { KEY_START = '1', KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_JUMP, KEY_PAUSE };

const int TITLE_POLL = 240;  // the intro screens are gone and the title runs
const int SPACING = 15;      // the options screen ignores a second input for ten frames
const int END_MARGIN = 30;

std::string tapAt(int poll, int key) {
    return "k " + std::to_string(poll) + " 1 " + std::to_string(key) + " 0\nk " +
           std::to_string(poll + 1) + " 0 " + std::to_string(key) + " 0\n";
}

// A recording that leaves the intro screens, then one input every SPACING polls from the title on.
class Script {
  public:
    Script() : lines("GLUMP4 REPLAY 1\nseed 7\nlevel 0\ntest 0\n") {
        for (int poll : {160, 170, 180}) lines += tapAt(poll, RETURN);
    }
    Script &tap(int key, int count = 1) {
        for (int i = 0; i < count; i++) {
            lines += tapAt(poll, key);
            poll += SPACING;
        }
        return *this;
    }
    Script &click(int x, int y) {
        lines += "m " + std::to_string(poll) + " 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
        poll += SPACING;
        return *this;
    }
    Script &quit() {
        lines += "q " + std::to_string(poll) + "\n";
        poll += SPACING;
        return *this;
    }
    Script &wait(int polls) {
        poll += polls;
        return *this;
    }
    // the poll of the next input
    int now() const { return poll; }
    int endPoll() const { return poll + END_MARGIN; }
    std::string text() const { return lines + "end " + std::to_string(endPoll()) + "\n"; }

  private:
    std::string lines;
    int poll = TITLE_POLL;
};

// a level with its start at column 2 and the given number of stars, then the door
std::string levelWithStars(int count) {
    std::vector<Cell> cells = {{2, 10, START}};
    for (int i = 0; i < count; i++) cells.push_back({5 + i, 10, STAR});
    addDoor(&cells, 16, 9);
    return levelBytes(30, cells);
}

std::string summaryOf(int level, int stars, int polls) {
    return "level " + std::to_string(level) + " score 0 lives 3 stars " + std::to_string(stars) +
           " completed no polls " + std::to_string(polls) + "\n";
}

int pollsOf(const std::string &summary) {
    size_t at = summary.find(" polls ");
    return at == std::string::npos ? -1 : std::atoi(summary.c_str() + at + 7);
}

// The rows y0..y1-1 of a screenshot as RGB triples; empty when it cannot be read.
std::vector<int> band(const std::string &path, int y0, int y1) {
    std::vector<int> out;
    Bitmap bmp;
    const char *why = nullptr;
    if (loadBmpFile(path.c_str(), &bmp, &why) != 0) return out;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < bmp.w; x++) {
            // rows outside the picture read as black
            uint32_t rgb = y >= 0 && y < bmp.h ? bmp.rgb[static_cast<size_t>(y) * bmp.w + x] : 0;
            out.insert(out.end(), {static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 0xFF),
                                   static_cast<int>(rgb & 0xFF)});
        }
    return out;
}

const int LEVEL_ONE_STARS = 3;
const int LEVEL_THREE_STARS = 2;

class TitleReplay : public PlayReplay {
  protected:
    void SetUp() override {
        PlayReplay::SetUp();
        write("glump400.bin", levelBytes(20, {}));
        write("glump401.bin", levelWithStars(LEVEL_ONE_STARS));
        write("glump403.bin", levelWithStars(LEVEL_THREE_STARS));
        std::string cmd = std::string(GLUMP_BUILD_DIR) + "/tools/qpkpack/qpkpack " + dir +
                          "/data/maps.qpk " + dir + "/glump400.bin " + dir + "/glump401.bin " +
                          dir + "/glump403.bin";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // a savegame that says `completed` was the last level finished, written by the game itself
    void writeSavegame(int completed) {
        char here[1024];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        int kept = level;
        level = completed + 1;
        saveGame();
        level = kept;
        saved = 0;
        ASSERT_EQ(chdir(here), 0);
    }
    std::string run(const Script &script, const std::string &shots = "") {
        int status;
        std::string summary = play(script.text(), shots, &status);
        EXPECT_EQ(status, 0) << read("err.txt");
        return summary;
    }
    bool exists(const std::string &name) { return access((dir + "/" + name).c_str(), F_OK) == 0; }
    std::vector<int> shotBand(const std::string &name, int y0, int y1) {
        return band(dir + "/" + name, y0, y1);
    }
};

// ---- attract mode and the menu

enum Outcome { LEVEL_ONE, LEVEL_THREE, STILL_IN_STORY, PROGRAM_ENDS };

// a click above the menu; clicks on the lines of NEW GAME and EXIT
enum { CLICK_HIGH = -1, CLICK_NEW_GAME = -2, CLICK_EXIT = -3 };

struct MenuCase {
    const char *what;
    int savegame;           // the level last completed, 0 for no savegame
    std::vector<int> keys;  // keys tapped, or the clicks above
    int pages;              // story pages turned afterwards
    Outcome outcome;
};

const MenuCase MENU_CASES[] = {
    {"start without a savegame: NEW GAME, four pages", 0, {RETURN, RETURN}, 4, LEVEL_ONE},
    {"three pages are not the whole story", 0, {RETURN, RETURN}, 3, STILL_IN_STORY},
    {"start with a savegame: CONTINUE, one page", 2, {RETURN, RETURN}, 1, LEVEL_THREE},
    {"right in attract mode is NEW GAME, up on it wraps to EXIT", 2, {RIGHT, UP, RETURN}, 0, PROGRAM_ENDS},
    {"up in attract mode is EXIT, right on it wraps to NEW GAME", 2, {UP, RIGHT, RETURN}, 4, LEVEL_ONE},
    {"down in attract mode is NEW GAME, left on it wraps to EXIT", 2, {DOWN, LEFT, RETURN}, 0, PROGRAM_ENDS},
    {"left in attract mode is EXIT, down wraps to NEW GAME, then CONTINUE", 2, {LEFT, DOWN, DOWN, RETURN}, 1, LEVEL_THREE},
    {"a click in attract mode opens the menu on NEW GAME", 2, {CLICK_HIGH, RETURN}, 4, LEVEL_ONE},
    {"CONTINUE without a savegame starts level one", 0, {RETURN, DOWN, RETURN}, 4, LEVEL_ONE},
    // the first click on EXIT only highlights it; a click on the highlighted item starts it
    {"clicks highlight, then start", 0, {RETURN, CLICK_EXIT, CLICK_NEW_GAME, CLICK_NEW_GAME}, 4, LEVEL_ONE},
};

TEST_F(TitleReplay, AttractModeAndMenuLeadWhereTheyShould) {
    for (const MenuCase &c : MENU_CASES) {
        SCOPED_TRACE(c.what);
        std::remove((dir + "/savegame.dat").c_str());
        if (c.savegame) writeSavegame(c.savegame);
        Script s;
        for (int key : c.keys) {
            if (key == CLICK_HIGH)
                s.click(160, 20);
            else if (key == CLICK_NEW_GAME)
                s.click(160, 104 + 9);  // the first line, y 104..121
            else if (key == CLICK_EXIT)
                s.click(160, 176 + 9);  // the fifth line, y 176..193
            else
                s.tap(key);
        }
        s.tap(RETURN, c.pages);
        std::string summary = run(s);
        switch (c.outcome) {
        case LEVEL_ONE: EXPECT_EQ(summary, summaryOf(1, LEVEL_ONE_STARS, s.endPoll())); break;
        case LEVEL_THREE: EXPECT_EQ(summary, summaryOf(3, LEVEL_THREE_STARS, s.endPoll())); break;
        // the level is chosen, but its map is loaded only after the last page
        case STILL_IN_STORY: EXPECT_EQ(summary, summaryOf(1, 0, s.endPoll())); break;
        case PROGRAM_ENDS:
            EXPECT_EQ(summary.rfind("level 0 ", 0), 0u) << summary;
            EXPECT_GT(pollsOf(summary), TITLE_POLL) << summary;
            EXPECT_LT(pollsOf(summary), s.endPoll()) << summary;
            break;
        }
    }
}

// ---- the hiscore view

TEST_F(TitleReplay, HiscoreViewGoesBackToTheMenuOnHiscores) {
    Script s;
    s.tap(RETURN).tap(DOWN, 2);
    int menuShot = s.now() - 5;
    s.tap(RETURN);
    int viewShot = s.now() + 5;
    // 32 frames on, every blinking text would have changed
    s.wait(40).tap(RETURN);
    // back on HISCORES: start opens the view again, a click leaves it, two up is NEW GAME
    s.tap(RETURN).click(160, 20).tap(UP, 2).tap(RETURN).tap(RETURN, 4);
    std::string shots = " --shot " + std::to_string(menuShot) + ":menu.bmp --shot " +
                        std::to_string(viewShot) + ":view.bmp --shot " +
                        std::to_string(viewShot + 32) + ":later.bmp";
    std::string summary = run(s, shots);
    EXPECT_EQ(summary, summaryOf(1, LEVEL_ONE_STARS, s.endPoll()));
    ASSERT_FALSE(read("view.bmp").empty());
    // the view stands still: no row blinks, the scroller is gone
    EXPECT_TRUE(read("view.bmp") == read("later.bmp"));
    EXPECT_FALSE(read("view.bmp") == read("menu.bmp"));
}

// ---- the options screen

// from attract mode: the menu, down to OPTIONS, in
Script &openOptions(Script &s) { return s.tap(RETURN).tap(DOWN, 3).tap(RETURN); }

std::string keyLines(int start, int left, int right, int up, int down, int jump, int pause) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "k_start=%d\nk_up=%d\nk_down=%d\nk_left=%d\nk_right=%d\nk_jump=%d\nk_pause=%d\n",
                  start, up, down, left, right, jump, pause);
    return text;
}

const std::string DEFAULT_KEYS = keyLines(RETURN, LEFT, RIGHT, UP, DOWN, CTRL, ESCAPE);
const std::string DIGIT_KEYS =
    keyLines(KEY_START, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_JUMP, KEY_PAUSE);

// the key lines of a configuration file, in the order keyLines gives them
std::string keyLinesOf(const std::string &config) {
    std::string out;
    for (const char *name : {"k_start=", "k_up=", "k_down=", "k_left=", "k_right=", "k_jump=", "k_pause="}) {
        size_t at = config.find(name);
        if (at != std::string::npos) out += config.substr(at, config.find('\n', at) - at + 1);
    }
    return out;
}

TEST_F(TitleReplay, CapturedKeysDriveTheMenuAndAreSaved) {
    Script s;
    openOptions(s).tap(RETURN);
    for (int key = KEY_START; key <= KEY_PAUSE; key++) s.tap(key);
    // the new up reaches BACK TO MENU and the new start leaves; Return is nobody's now
    s.tap(KEY_UP).tap(KEY_START).tap(RETURN);
    s.tap(KEY_UP, 3).tap(KEY_START).tap(KEY_START, 4);
    EXPECT_EQ(run(s), summaryOf(1, LEVEL_ONE_STARS, s.endPoll()));
    EXPECT_EQ(keyLinesOf(read("glump4.cfg")), DIGIT_KEYS);
}

TEST_F(TitleReplay, AKeyTakenAlreadyIsRefusedAndAskedForAgain) {
    Script s;
    openOptions(s).tap(RETURN).tap(KEY_START);
    int asking = s.now() - 5;
    s.tap(KEY_START);
    int refused = s.now() - 5;
    for (int key = KEY_LEFT; key <= KEY_PAUSE; key++) s.tap(key);
    s.tap(KEY_UP).tap(KEY_START);
    std::string summary = run(s, " --shot " + std::to_string(asking) + ":asking.bmp --shot " +
                                     std::to_string(refused) + ":refused.bmp");
    EXPECT_EQ(summary, summaryOf(0, 0, s.endPoll()));
    // every later key landed where it was asked for: the refusal did not move the capture on
    EXPECT_EQ(keyLinesOf(read("glump4.cfg")), DIGIT_KEYS);
    // the same prompt for left before and after; the refusal line at y 140 is new
    ASSERT_FALSE(shotBand("refused.bmp", 0, 140).empty());
    EXPECT_TRUE(shotBand("refused.bmp", 0, 140) == shotBand("asking.bmp", 0, 140));
    EXPECT_FALSE(shotBand("refused.bmp", 140, 148) == shotBand("asking.bmp", 140, 148));
    EXPECT_TRUE(shotBand("refused.bmp", 148, 240) == shotBand("asking.bmp", 148, 240));
}

TEST_F(TitleReplay, AQuietCaptureGivesTheOldKeysBack) {
    Script s;
    openOptions(s).tap(RETURN).wait(620);
    // the arrows and Return work again; leaving saves, as the capture counted as a change
    s.tap(UP).tap(RETURN);
    s.tap(UP, 3).tap(RETURN).tap(RETURN, 4);
    EXPECT_EQ(run(s), summaryOf(1, LEVEL_ONE_STARS, s.endPoll()));
    EXPECT_EQ(keyLinesOf(read("glump4.cfg")), DEFAULT_KEYS);
}

TEST_F(TitleReplay, ClosingTheWindowDuringACaptureGivesTheOldKeysBack) {
    Script s;
    openOptions(s).tap(RETURN).tap(KEY_START).quit();
    // still in the options: up reaches BACK TO MENU; had the quit left them, up would be
    // HISCORES in the menu and nothing would be saved
    s.tap(UP).tap(RETURN);
    s.tap(UP, 3).tap(RETURN).tap(RETURN, 4);
    EXPECT_EQ(run(s), summaryOf(1, LEVEL_ONE_STARS, s.endPoll()));
    EXPECT_EQ(keyLinesOf(read("glump4.cfg")), DEFAULT_KEYS);
}

TEST_F(TitleReplay, ClosingTheWindowInTheOptionsOnlyLeavesThem) {
    Script s;
    // music volume down: a change that BACK TO MENU would save
    openOptions(s).tap(DOWN, 2).tap(LEFT).quit();
    // on OPTIONS in the menu, and the program goes on
    s.tap(UP, 3).tap(RETURN).tap(RETURN, 4);
    EXPECT_EQ(run(s), summaryOf(1, LEVEL_ONE_STARS, s.endPoll()));
    EXPECT_FALSE(exists("glump4.cfg"));
}

}  // namespace
