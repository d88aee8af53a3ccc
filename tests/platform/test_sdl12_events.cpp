// SDL 1.2's window events as the game hears them: only a lost input focus taps the pause key,
// and only while play asks for it. Then the whole game, live: a child process runs the game as
// the binary would, recording, while a pacing clock of the test's own stands in for the frame
// timer and puts key presses and focus events into SDL's event queue at given polls. The
// recording and the hero's trace tell whether the pause menu opened; the real binary replays the
// recording.
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "app/fps.h"
#include "app/shell.h"
#include "input/events.h"
#include "input/input.h"
#include "input/replay.h"
#include "platform/platform.h"
#include "replay_fixture.h"

namespace {

using namespace replay_fixture;

SDL_Event focus(int gain, int state) {
    SDL_Event e = {};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = static_cast<Uint8>(gain);
    e.active.state = static_cast<Uint8>(state);
    return e;
}

// ---- one event

struct FocusCase {
    const char *what;
    int pausing;  // the play loop's pauseOnFocusLoss
    SDL_Event event;
    int typed;
};

void PrintTo(const FocusCase &c, std::ostream *os) { *os << c.what; }

class Focus : public ::testing::TestWithParam<FocusCase> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(0, startVideo());
        setEventSource(nullptr);  // the real queue
        resetDefaultControls();
        lastKey = lastKeyTyped = lastKeySym = 0;
    }
    void TearDown() override {
        pauseOnFocusLoss = 0;
        stopPlatform();
    }
};

TEST_P(Focus, ALostFocusTapsThePauseKeyOnlyWhenPlayAsks) {
    const FocusCase &c = GetParam();
    SDL_Event e = c.event;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    pauseOnFocusLoss = c.pausing;
    checkInput();
    EXPECT_EQ(lastKeyTyped, c.typed);
    EXPECT_EQ(lastKey, 0);
    EXPECT_EQ(lastKeySym, c.typed ? PAUSE_KEY : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Focus,
    ::testing::Values(FocusCase{"focus lost in play", 1, focus(0, SDL_APPINPUTFOCUS), INPUT_PAUSE},
                      FocusCase{"focus and mouse lost at once", 1,
                                focus(0, SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS), INPUT_PAUSE},
                      FocusCase{"focus lost outside play", 0, focus(0, SDL_APPINPUTFOCUS), 0},
                      FocusCase{"focus gained", 1, focus(1, SDL_APPINPUTFOCUS), 0},
                      FocusCase{"only the mouse left", 1, focus(0, SDL_APPMOUSEFOCUS), 0},
                      FocusCase{"minimised without a focus change", 1, focus(0, SDL_APPACTIVE), 0}));

// ---- the whole game, live

struct Push {
    int poll;
    SDL_Event event;
};

SDL_Event keyEvent(Uint8 type, int sym) {
    SDL_Event e = {};
    e.type = type;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    return e;
}

SDL_Event focusLost() { return focus(0, SDL_APPINPUTFOCUS); }

// --- the child's clock: time moves only by its waits, and the script is pushed as polls pass

std::vector<Push> script;
size_t nextPush = 0;
int lastPoll = 0;
uint32_t fakeNow = 0;

uint32_t scriptedTicks() {
    long polls = completedPolls();
    // leaving through exit writes the recording's end line, as a crash or a quit would
    if (polls >= lastPoll) std::exit(0);
    for (; nextPush < script.size() && script[nextPush].poll <= polls + 1; nextPush++)
        SDL_PushEvent(&script[nextPush].event);
    return fakeNow;
}

void scriptedWait(uint32_t until, uint32_t) { fakeNow = until; }

const PacingClock scriptedClock = {scriptedTicks, scriptedWait, nullptr};

struct KeyRecord {
    int poll, down, sym;
    bool operator==(const KeyRecord &o) const { return poll == o.poll && down == o.down && sym == o.sym; }
};

std::vector<KeyRecord> keysOf(const std::string &recording, int sym) {
    std::vector<KeyRecord> out;
    std::istringstream in(recording);
    std::string line;
    while (std::getline(in, line)) {
        KeyRecord k;
        int mod;
        if (std::sscanf(line.c_str(), "k %d %d %d %d", &k.poll, &k.down, &k.sym, &mod) == 4 && k.sym == sym)
            out.push_back(k);
    }
    return out;
}

class FocusPause : public PlayReplay {
  protected:
    void SetUp() override {
        PlayReplay::SetUp();
        // start at column 2 on a long flat field: a hero holding right walks for a long time
        std::vector<Cell> cells = {{2, 10, START}, {70, 10, STAR}};
        addDoor(&cells, 74, 9);
        writeLevelOne(levelBytes(80, cells));
    }
    // runs the game live in a child process with the given arguments and input script
    void runLive(const std::vector<std::string> &args, const std::vector<Push> &pushes, int endPoll) {
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(3);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::freopen("live-err.txt", "w", stderr);
            script = pushes;
            lastPoll = endPoll;
            setPacingClock(&scriptedClock);
            std::vector<std::string> all = {"glump4", "--record", "live.rec", "--trace", "live.trace"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char *> argv;
            for (std::string &a : all) argv.push_back(&a[0]);
            argv.push_back(nullptr);
            std::exit(runGame(static_cast<int>(all.size()), argv.data()) == 0 ? 4 : 5);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the game ended before the script: " << status << " " << read("live-err.txt");
    }
    // the hero's x after each poll, from a trace file
    std::map<int, int> heroX(const std::string &trace) {
        std::map<int, int> x;
        std::istringstream in(read(trace));
        std::string line;
        while (std::getline(in, line)) {
            int poll, lvl, hx;
            if (std::sscanf(line.c_str(), "%d level %d x %d", &poll, &lvl, &hx) == 3) x[poll] = hx;
        }
        return x;
    }
};

std::vector<Push> tap(int poll, int sym) {
    return {{poll, keyEvent(SDL_KEYDOWN, sym)}, {poll + 1, keyEvent(SDL_KEYUP, sym)}};
}

std::vector<Push> join(std::initializer_list<std::vector<Push>> parts) {
    std::vector<Push> out;
    for (const std::vector<Push> &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(FocusPause, LosingFocusInPlayOpensThePauseMenuAndIsRecordedAsThePauseKey) {
    // jump ends the start phase, right is held from poll 20 on, the focus goes at poll 60
    std::vector<Push> pushes = join({tap(10, CTRL), {{20, keyEvent(SDL_KEYDOWN, RIGHT)}}, {{60, focusLost()}}});
    runLive({"--level", "1"}, pushes, 150);
    std::string rec = read("live.rec");
    std::vector<KeyRecord> pause = keysOf(rec, ESCAPE);
    ASSERT_EQ(pause.size(), 2u) << rec;
    int at = pause[0].poll;
    EXPECT_TRUE(at == 60 || at == 61) << at;
    EXPECT_TRUE((pause[0] == KeyRecord{at, 1, ESCAPE})) << rec;
    EXPECT_TRUE((pause[1] == KeyRecord{at, 0, ESCAPE})) << "pressed and released in one poll: " << rec;
    // the hero walked until then and stands still in the pause menu, right still held
    std::map<int, int> x = heroX("live.trace");
    EXPECT_GT(x[at], x[20] + 20);
    EXPECT_EQ(x[at + 1], x[149]);

    // the replay needs no window to pause at the same poll
    int status;
    play(rec, "--trace replay.trace", &status);
    EXPECT_EQ(status, 0) << read("err.txt");
    EXPECT_EQ(read("replay.trace"), read("live.trace"));
}

struct QuietCase {
    const char *what;
    std::vector<std::string> args;
    std::vector<Push> pushes;
    int endPoll;
    int pauseKeys;  // pause key records the script made itself
};

void PrintTo(const QuietCase &c, std::ostream *os) { *os << c.what; }

class QuietFocus : public FocusPause, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietFocus, LosingFocusOutsidePlayDoesNothing) {
    const QuietCase &c = GetParam();
    runLive(c.args, c.pushes, c.endPoll);
    std::string rec = read("live.rec");
    EXPECT_EQ(keysOf(rec, ESCAPE).size(), static_cast<size_t>(c.pauseKeys)) << rec;
    std::map<int, int> x = heroX("live.trace");
    if (c.args.empty()) return;  // the title has no hero to watch
    // the start phase and the pause both end in time for right to walk
    EXPECT_GT(x[c.endPoll - 1], x[c.endPoll - 40]) << "play goes on";
}

const QuietCase quietCases[] = {
    {"during the start phase",
     {"--level", "1"},
     join({{{50, focusLost()}}, {{190, keyEvent(SDL_KEYDOWN, RIGHT)}}}),
     260,
     0},
    {"with the pause menu open",
     {"--level", "1"},
     // pause, focus lost, PARTY ON (highlighted) with start, then walk
     join({tap(10, CTRL), tap(30, ESCAPE), {{60, focusLost()}}, tap(80, RETURN),
           {{100, keyEvent(SDL_KEYDOWN, RIGHT)}}}),
     180,
     2},
    {"on the title",
     {},
     // one key ends each intro screen; then the title's attract mode runs
     join({tap(160, RETURN), tap(170, RETURN), tap(180, RETURN), {{260, focusLost()}}}),
     300,
     0},
};

INSTANTIATE_TEST_SUITE_P(Table, QuietFocus, ::testing::ValuesIn(quietCases));

}  // namespace
