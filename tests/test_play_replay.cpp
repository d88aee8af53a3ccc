// The play loop driven through the real game binary by recordings, on small maps written here
// (as level 1 of a maps archive, or as the test map): the start phase, the pause menu, the quit
// confirmation, a death with a checkpoint restart, and a finished level.
#include "replay_fixture.h"

namespace {

using namespace replay_fixture;

// start at column 2; a star on the way; a high star; checkpoint, spikes, a far star
std::string spikeMap() {
    std::vector<Cell> cells = {{2, 10, START}, {4, 10, STAR},       {5, 3, STAR},
                               {8, 10, CHECKPOINT}, {11, 10, SPIKES}, {14, 3, STAR}};
    addDoor(&cells, 24, 9);
    return levelBytes(40, cells);
}

// start at column 2, one star, then the door
std::string doorMap() {
    std::vector<Cell> cells = {{2, 10, START}, {5, 10, STAR}};
    addDoor(&cells, 10, 9);
    return levelBytes(30, cells);
}

// a jump cuts the start phase short (level 1 starts without intro screens)
const std::vector<Press> opening = {{10, CTRL, false}};

TEST_F(PlayReplay, ADeathRestartsFromTheTakenCheckpoint) {
    writeLevelOne(spikeMap());
    std::vector<Press> presses = opening;
    presses.push_back({20, RIGHT, true});
    std::string rec = recording(presses, 700);
    rec.insert(rec.find("end "), releaseAt(600, RIGHT));
    int status;
    std::string summary = play(rec, "", &status);
    EXPECT_EQ(status, 0) << read("err.txt");
    // one life gone; back at the checkpoint only the star right of it still counts
    EXPECT_EQ(summary, "level 1 score 1 lives 2 stars 1 completed no polls 700\n");
}

// walk into the spikes once a life, every 500 polls (the first start phase cut short); then
// "GAME OVER!" waits for start and "CONTINUE?" for left or right
std::vector<Press> threeDeathsThen(int answer) {
    std::vector<Press> presses = opening;
    for (int life = 0; life < 3; life++) {
        presses.push_back({20 + 500 * life, RIGHT, true});
        presses.push_back({480 + 500 * life, RIGHT, false});
    }
    presses.push_back({1750, RETURN, false});
    presses.push_back({1800, answer, false});
    return presses;
}

TEST_F(PlayReplay, GameOverThenRightReturnsToTheTitle) {
    writeLevelOne(spikeMap());
    int status;
    std::string summary =
        play(recording(threeDeathsThen(RIGHT), 1900), "--shot 1700:over.bmp --shot 1780:ask.bmp", &status);
    EXPECT_EQ(status, 0) << read("err.txt");
    // back on the title with a fresh game's lives
    EXPECT_EQ(summary, "level 0 score 0 lives 3 stars 0 completed no polls 1900\n");
    EXPECT_NE(read("over.bmp"), read("ask.bmp"));
}

TEST_F(PlayReplay, GameOverThenLeftPlaysTheLevelAgain) {
    writeLevelOne(spikeMap());
    int status;
    std::string summary = play(recording(threeDeathsThen(LEFT), 1900), "", &status);
    EXPECT_EQ(status, 0) << read("err.txt");
    // the same level from its start, all stars back, three fresh lives
    EXPECT_EQ(summary, "level 1 score 0 lives 3 stars 3 completed no polls 1900\n");
}

// pause, "PARTY ON", walk to the first star, then quit: answered no, then yes
std::vector<Press> pauseAndQuit() {
    std::vector<Press> p = opening;
    const Press more[] = {{20, RIGHT, true},  {50, ESCAPE, false}, {60, CTRL, false},
                          {70, ESCAPE, false}, {80, RIGHT, false}, {90, CTRL, false},
                          {100, RIGHT, false}, {110, ESCAPE, false}, {120, RIGHT, false},
                          {130, CTRL, false}, {140, LEFT, false}};
    p.insert(p.end(), std::begin(more), std::end(more));
    return p;
}

TEST_F(PlayReplay, PauseMenuAndQuitConfirmation) {
    writeLevelOne(spikeMap());
    std::string rec = recording(pauseAndQuit(), 400);
    rec.insert(rec.find("k 50 "), releaseAt(34, RIGHT));
    int status;
    std::string summary = play(rec, "--shot 55:pause.bmp --shot 95:quit.bmp", &status);
    EXPECT_EQ(status, 0) << read("err.txt");
    // the second confirmation took the game back to the title, long before the recording's end
    EXPECT_EQ(summary, "level 0 score 0 lives 3 stars 0 completed no polls 400\n");
    EXPECT_FALSE(read("pause.bmp").empty());
    EXPECT_FALSE(read("quit.bmp").empty());
    EXPECT_NE(read("pause.bmp"), read("quit.bmp"));
}

TEST_F(PlayReplay, ClicksOnThePauseMenuHighlightAndThenSelect) {
    writeLevelOne(spikeMap());
    std::string rec = recording({{10, CTRL, false}, {20, ESCAPE, false}}, 600);
    // "KILL GLUMP" is the first line of the menu at y 124..141: the first click highlights it,
    // the second chooses it
    rec.insert(rec.find("end "), "m 30 1 160 130\nm 40 1 160 130\n");
    int status;
    std::string summary = play(rec, "", &status);
    EXPECT_EQ(status, 0) << read("err.txt");
    EXPECT_EQ(summary, "level 1 score 0 lives 2 stars 3 completed no polls 600\n");
}

TEST_F(PlayReplay, TheSameRecordingGivesTheSamePicturesAndCanBeRecordedAgain) {
    writeLevelOne(spikeMap());
    std::string rec = recording(pauseAndQuit(), 400);
    rec.insert(rec.find("k 50 "), releaseAt(34, RIGHT));
    std::string shots = "--shot 30:a.bmp --shot 55:b.bmp --shot 95:c.bmp";
    int status;
    std::string first = play(rec, shots + " --record again.rec", &status);
    ASSERT_EQ(status, 0) << read("err.txt");
    std::string pictures = read("a.bmp") + read("b.bmp") + read("c.bmp");
    std::string again = read("again.rec");
    ASSERT_NE(again.find("c 60 "), std::string::npos) << again;
    std::string second = play(again, shots, &status);
    ASSERT_EQ(status, 0) << read("err.txt");
    EXPECT_EQ(first, second);
    EXPECT_EQ(read("a.bmp") + read("b.bmp") + read("c.bmp"), pictures);
}

TEST_F(PlayReplay, AWorldThatDepartsFromTheRecordingStopsAtItsCheck) {
    writeLevelOne(spikeMap());
    std::vector<Press> presses = opening;
    presses.push_back({20, RIGHT, true});
    std::string rec = recording(presses, 200);
    rec.insert(rec.find("end "), "c 60 12345678\n");
    int status;
    play(rec, "", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(read("err.txt").find("departs from the recording at input poll 60"), std::string::npos)
        << read("err.txt");
}

TEST_F(PlayReplay, FromTheIntroThroughTheTitleIntoLevelOne) {
    writeLevelOne(spikeMap());
    // the maker logo takes 150 frames to arrive; then one key ends each intro screen, start
    // on the title opens the menu, start again begins a new game and one start a page turns
    // the four story pages
    std::string rec = "GLUMP4 REPLAY 1\nseed 3\nlevel 0\ntest 0\n";
    for (int poll : {160, 170, 180, 240, 250, 260, 270, 280, 290})
        rec += "k " + std::to_string(poll) + " 1 13 0\nk " + std::to_string(poll + 1) + " 0 13 0\n";
    rec += "end 300\n";
    int status;
    std::string summary = play(rec, "--shot 230:title.bmp", &status);
    EXPECT_EQ(status, 0) << read("err.txt");
    EXPECT_EQ(summary, "level 1 score 0 lives 3 stars 3 completed no polls 300\n");
    EXPECT_FALSE(read("title.bmp").empty());
}

TEST_F(PlayReplay, TheTestMapEndsAtTheOpenDoor) {
    write("maps/test.bin", doorMap());
    // leave the credits screen; the test map's start phase cannot be cut short
    std::vector<Press> presses = {{1, RETURN, false}, {200, RIGHT, true}};
    int status;
    std::string summary = play(recording(presses, 600, true), "", &status);
    EXPECT_EQ(status, 0) << read("err.txt");
    EXPECT_NE(summary.find("stars 0 completed yes"), std::string::npos) << summary;
}

TEST_F(PlayReplay, AnUnreadableRecordingIsRefused) {
    write("maps/test.bin", doorMap());
    int status;
    play("GLUMP4 REPLAY 1\nk 1 1\n", "", &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(read("err.txt"), "glump4: recording play.rec: line 2: wrong number of fields\n");
}

}  // namespace
