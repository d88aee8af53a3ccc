// The message table: every text the game shows, at its fixed index, in the one language row
// in use; the other rows hold nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/messages.h"
#include "world/score.h"

namespace {

// One expected text per index, in index order, grouped as the labels show; one warning line is the
// empty string, so that entry must still be a set pointer to an empty text.
const char *const ENGLISH[99] = {
    // deaths
    "SPIKED TO DEATH", "GONE FOR GOOD", "SQUEEZED", "DETONATED", "CUFFED BY DAVAV",
    "SCARED BY VADOVU", "PUNCHED BY DEDEZEVU", "CHEWED BY VARERAR", "SLAPPED BY YETI",
    // status labels, pause menu and play messages
    " POWER:", "   AIR:", "-PAUSE-", "KILL GLUMP", "PARTY ON", "EXIT", "GLUMP, RUN!",
    "YOU FORGOT MARBLES!", "GO TO PAUSE MODE AND SUICIDE",
    // title
    "PRESS START", "NEW GAME", "CONTINUE", "HISCORES", "OPTIONS", "PRESS START", "NOT AVAILABLE",
    // options and key capture
    "CONFIGURE KEYS", "PRESS START KEY", "PRESS LEFT KEY", "PRESS RIGHT KEY", "PRESS UP KEY",
    "PRESS DOWN KEY", "PRESS JUMP KEY", "PRESS PAUSE KEY", "CONFIGURE PAD", "PRESS START BUTTON",
    "PRESS JUMP BUTTON", "PRESS PAUSE BUTTON", "MUSIC VOLUME", "SFX VOLUME",
    // the screen settings page no screen shows
    "SCREEN SETTINGS", "BOXED 320 X 240", "BOXED 640 X 480", "FULL SCREEN", "SCALING SETTINGS",
    "NOT AVAILABLE", "SIMPLE", "SCALE2X", "SCANLINE", "BILINEAR AA", "ANTIALIASING",
    "APPLY AND BACK TO MENU",
    "USE UP TO JUMP", "YES", "NO", "SOUNDCHECK", "RESET TO DEFAULT", "RESET HISCORES",
    "BACK TO MENU", "ALREADY USED, CHOOSE ANOTHER ONE",
    // name entry, the two deaths of the play loop, the quit question
    "ENTER YOUR NAME:", "STARVED", "DROWNED", "SURE TO QUIT?",
    "PRESS LEFT FOR YES, PRESS RIGHT FOR NO", "ANY POSSIBLE HISCORE ENTRY WILL BE LOST",
    // level end, level introductions, game over
    "ENERGY BONUS", "LIFE BONUS", "MARVELLOUS", "NEXT LEVEL", "APPROACHING", "HERE WE GO",
    "HOME AT LAST", "MONEY NEEDED", "UNFAIR DEAL BUT", "CASH IS CASH", "BON VOYAGE", "SCORE",
    "GAME OVER!", "CONTINUE?",
    // credits
    "CREDITS", "THIS PROJECT USES CODE OF", "THE FOLLOWING OPEN-SOURCE",
    "PROJECTS IN UNMODDED FORM:", "SDL, SDL MIXER, LIBMODPLUG", "AND ZLIB",
    "YOU CAN GET THE SOURCE CODE", "OF THE MENTIONED LIBRARIES", "BY VISITING THE RESPECTIVE",
    "HOMEPAGES.", "HIT ACTION BUTTON OR ANY KEY",
    // warning
    "ATTENTION", "", "ANOTHER INSANE PART OF", "GLUMP. YOU KNOW THE RISKS.",
    "ENJOY THE FRUSTRATION.", "STAY COOL BEFORE SMASHING", "YOUR DEVICE INTO PIECES.",
    "TO GLUMP OR NOT TO GLUMP?",
    // the key capture's countdown
    "REVERTING IN %02d SECONDS",
};

TEST(Messages, EveryEntryAtItsIndex) {
    // The 99 texts are checked against language row 0, so the test stops at once if another row is
    // in use.
    ASSERT_EQ(lang_id, 0);
    for (int k = 0; k < 99; k++) {
        // Asserting the pointer first stops the test at the first unset index instead of passing
        // null to the string compare.
        ASSERT_NE(translation[k], nullptr) << k;
        EXPECT_STREQ(getText(k), ENGLISH[k]) << "message " << k;
    }
}

TEST(Messages, TheTitleScrollerEntersAndLeavesThroughFortySpaces) {
    // Index 99, just past the 99 fixed messages, holds the title scroller.
    std::string scroller = getText(99);
    EXPECT_EQ(scroller.size(), 1232u);
    // The first non-space sits at index 40 and the last at size - 41, so exactly 40 spaces open
    // and close the text; with 1232 characters that leaves 1152 between them.
    EXPECT_EQ(scroller.find_first_not_of(' '), 40u);
    EXPECT_EQ(scroller.find_last_not_of(' '), scroller.size() - 41);
    for (char ch : scroller) EXPECT_FALSE(std::islower(static_cast<unsigned char>(ch))) << ch;
}

TEST(Messages, TheOtherLanguageRowsHoldNothing) {
    // Every slot after the first row, from MESSAGES up to LANGUAGES * MESSAGES - 1, counts as
    // empty whether it is null or points at an empty string.
    for (int k = MESSAGES; k < LANGUAGES * MESSAGES; k++)
        EXPECT_TRUE(translation[k] == nullptr || translation[k][0] == 0) << k;
}

TEST(Messages, EachMonsterKindNamesItsKiller) {
    static const char *const killers[MONSTER_KINDS] = {
        "CUFFED BY DAVAV",   "SCARED BY VADOVU", "PUNCHED BY DEDEZEVU", "PUNCHED BY DEDEZEVU",
        "CHEWED BY VARERAR", "SLAPPED BY YETI",  "DETONATED"};
    // Kinds run from 1 while REASONS and killers run from 0, hence kind - 1; kinds 3 and 4 share
    // the DEDEZEVU text and the seventh dies by detonation.
    for (int kind = 1; kind <= MONSTER_KINDS; kind++)
        EXPECT_STREQ(getText(REASONS[kind - 1]), killers[kind - 1]) << "kind " << kind;
    static const struct {
        int index;
        const char *text;
    } deaths[] = {{MSG_SPIKED, "SPIKED TO DEATH"}, {MSG_GONE, "GONE FOR GOOD"},
                  {MSG_SQUEEZED, "SQUEEZED"},      {MSG_DETONATED, "DETONATED"},
                  {MSG_KILL_GLUMP, "KILL GLUMP"},  {MSG_STARVED, "STARVED"},
                  {MSG_DROWNED, "DROWNED"}};
    // Each named index is checked against its wording, so a constant that points at the wrong slot
    // fails here even when the table itself is right.
    for (const auto &d : deaths) EXPECT_STREQ(getText(d.index), d.text);
}

}  // namespace
