// The desktop keys through the real game binary: a recording that switches to full screen and
// back on the title and in play is the same game with and without those keys (the world checks
// and the pictures agree), Alt+Enter picks nothing on the title menu, and F12 leaves a PNG of
// the presented output in ./screenshots.
#include <algorithm>
#include <cstring>
#include <sstream>

#include "gfx/bmp.h"
#include "platform/keys.h"
#include "png_decode.h"
#include "replay_fixture.h"

namespace {

using namespace replay_fixture;

enum { LALT = 308, F11 = 292, F12 = 293, ALT = KEYMOD_LALT };

std::string keyLine(int poll, int down, int sym, int mod = 0) {
    return "k " + std::to_string(poll) + " " + std::to_string(down) + " " + std::to_string(sym) +
           " " + std::to_string(mod) + "\n";
}

std::string tapLines(int poll, int sym) { return keyLine(poll, 1, sym) + keyLine(poll + 1, 0, sym); }

// Alt held over a press and release of Return
std::string altEnter(int poll) {
    return keyLine(poll, 1, LALT) + keyLine(poll + 1, 1, RETURN, ALT) +
           keyLine(poll + 2, 0, RETURN, ALT) + keyLine(poll + 3, 0, LALT);
}

std::string header() {
    std::string rec = "GLUMP4 REPLAY 1\nseed 5\nlevel 0\ntest 0\n";
    // one key ends each intro screen
    for (int poll : {160, 170, 180}) rec += tapLines(poll, RETURN);
    return rec;
}

// the recording without the toggle and screenshot keys: Alt alone stays, the game hears it
std::string withoutDesktopKeys(const std::string &rec) {
    std::istringstream in(rec);
    std::string line, out;
    while (std::getline(in, line)) {
        int poll, down, sym, mod;
        bool key = std::sscanf(line.c_str(), "k %d %d %d %d", &poll, &down, &sym, &mod) == 4;
        bool desktop = key && (sym == F11 || sym == F12 || (sym == RETURN && (mod & KEYMOD_ALT)));
        if (!desktop) out += line + "\n";
    }
    return out;
}

std::vector<uint32_t> bmpPixels(const std::string &path, int *w) {
    std::vector<uint32_t> out;
    Bitmap bmp;
    const char *why = nullptr;
    if (loadBmpFile(path.c_str(), &bmp, &why) != 0) return out;
    *w = bmp.w;
    return bmp.rgb;
}

// the bits a 5-6-5 back buffer holds
uint32_t significant(uint32_t rgb) { return rgb & 0xF8FCF8; }

class DesktopReplay : public PlayReplay {
  protected:
    void SetUp() override {
        PlayReplay::SetUp();
        std::vector<Cell> cells = {{2, 10, START}, {50, 10, STAR}};
        addDoor(&cells, 54, 9);
        writeLevelOne(levelBytes(60, cells));
    }
    std::string run(const std::string &rec, const std::string &extra) {
        int status;
        std::string summary = play(rec, extra, &status);
        EXPECT_EQ(status, 0) << read("err.txt");
        return summary;
    }
    std::vector<std::string> screenshots() {
        std::vector<std::string> names;
        FILE *p = popen(("ls " + dir + "/screenshots 2>/dev/null").c_str(), "r");
        char line[512];
        while (p && std::fgets(line, sizeof line, p)) names.push_back(std::string(line, std::strlen(line) - 1));
        if (p) pclose(p);
        return names;
    }
};

TEST_F(DesktopReplay, SwitchingTheOutputChangesNothingInTheGame) {
    std::string rec = header();
    rec += altEnter(240);             // attract mode: full screen
    rec += tapLines(260, RETURN);     // the menu, NEW GAME highlighted
    rec += altEnter(280);             // window again; NEW GAME not chosen
    rec += tapLines(300, F11);        // full screen
    rec += tapLines(320, RETURN);     // NEW GAME
    for (int page = 0; page < 4; page++) rec += tapLines(340 + 15 * page, RETURN);
    rec += tapLines(420, CTRL);       // the start phase cut short
    rec += keyLine(430, 1, RIGHT);
    rec += tapLines(460, F11);        // a window in play
    rec += altEnter(480);             // full screen in play
    rec += keyLine(560, 0, RIGHT);
    rec += "end 620\n";
    const std::string shots = "--shot 239:a.bmp --shot 245:b.bmp --shot 285:c.bmp --shot 305:d.bmp "
                              "--shot 463:e.bmp --shot 485:f.bmp --shot 600:g.bmp";
    // the run recorded anew carries the world checks of the switching game
    std::string summary = run(rec, shots + " --record checked.rec");
    ASSERT_NE(summary.find("level 1 "), std::string::npos) << summary;
    std::string checked = read("checked.rec");
    ASSERT_NE(checked.find("c 600 "), std::string::npos) << checked;
    ASSERT_NE(checked.find(" 292 "), std::string::npos) << "the keys are recorded like any";
    std::string pictures;
    for (const char *name : {"a", "b", "c", "d", "e", "f", "g"}) pictures += read(std::string(name) + ".bmp");
    ASSERT_EQ(pictures.size(), 7 * read("a.bmp").size());

    std::string plain = withoutDesktopKeys(checked);
    ASSERT_EQ(plain.find(" 292 "), std::string::npos);
    ASSERT_NE(plain.find("k 240 1 308 "), std::string::npos) << "Alt alone stays";
    EXPECT_EQ(run(plain, shots), summary) << "the world checks agree without the keys";
    std::string again;
    for (const char *name : {"a", "b", "c", "d", "e", "f", "g"}) again += read(std::string(name) + ".bmp");
    EXPECT_TRUE(again == pictures) << "the pictures agree without the keys";
    // and the switching recording replays against its own checks
    EXPECT_EQ(run(checked, ""), summary);
}

TEST_F(DesktopReplay, AltEnterPicksNothingOnTheTitleMenu) {
    std::string rec = header();
    rec += tapLines(240, RETURN);  // the menu on NEW GAME
    rec += altEnter(260);
    rec += altEnter(280);
    rec += "end 340\n";
    std::string summary = run(rec, "");
    // NEW GAME would have chosen level 1 and its story pages
    EXPECT_EQ(summary, "level 0 score 0 lives 3 stars 0 completed no polls 340\n");
    // Return alone does pick it: the same recording without Alt
    std::string plain = header() + tapLines(240, RETURN) + tapLines(260, RETURN) + "end 340\n";
    EXPECT_EQ(run(plain, "").rfind("level 1 ", 0), 0u);
}

TEST_F(DesktopReplay, F12LeavesAPngOfWhatThePlayerSees) {
    // F12 in a 320 x 240 window, then in doubled full screen
    std::string rec = header() + tapLines(240, F12) + tapLines(260, F11) + tapLines(280, F12) + "end 300\n";
    run(rec, "--shot 240:one.bmp --shot 280:two.bmp");
    std::vector<std::string> names = screenshots();
    ASSERT_EQ(names.size(), 2u);
    int bmpWidth = 0;
    std::vector<uint32_t> one = bmpPixels(dir + "/one.bmp", &bmpWidth);
    std::vector<uint32_t> two = bmpPixels(dir + "/two.bmp", &bmpWidth);
    ASSERT_EQ(bmpWidth, 320);
    ASSERT_EQ(one.size(), 320u * 240u);
    int seen320 = 0, seen640 = 0;
    for (const std::string &name : names) {
        png_decode::Decoded d = png_decode::decodeFile(dir + "/screenshots/" + name);
        ASSERT_EQ(d.error, "") << name;
        ASSERT_TRUE((d.w == 320 && d.h == 240) || (d.w == 640 && d.h == 480)) << d.w << "x" << d.h;
        // the shot of F12's poll is the back buffer; the doubled output holds it in 2 x 2 blocks
        const std::vector<uint32_t> &back = d.w == 320 ? one : two;
        int zoom = d.w / 320;
        (zoom == 1 ? seen320 : seen640)++;
        int wrong = 0;
        for (int y = 0; y < d.h; y++)
            for (int x = 0; x < d.w; x++)
                if (significant(d.px[y * d.w + x]) != significant(back[(y / zoom) * 320 + x / zoom])) wrong++;
        EXPECT_EQ(wrong, 0) << name;
    }
    EXPECT_EQ(seen320, 1);
    EXPECT_EQ(seen640, 1);
    EXPECT_EQ(read("err.txt"), "");
}

}  // namespace
