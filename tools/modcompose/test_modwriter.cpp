// The composer's writer and arranger against tiny scores whose bytes are worked out by hand.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "score.h"

// Runs score text through parseScore, arrangeScore and writeModule and checks the module bytes at
// fixed offsets, worked out by hand. Offsets used: a 20-byte title, 30-byte sample headers from
// offset 20, the song length at 950, the order list at 952 and "M.K." at 1080. After those come
// 1024-byte patterns from offset 1084, then the sample bodies. word, cell and cellText read those
// bytes back. Refused scores and modules must throw std::runtime_error, and most cases must also
// carry an expected phrase in the message.
static std::vector<uint8_t> compose(const std::string &text) {
    return writeModule(arrangeScore(parseScore(text)));
}

// Sample lengths and loops are stored big-endian in 2-byte words, so bytes 0x00 0x10 read as 16
// words, which is 32 bytes.
static int word(const std::vector<uint8_t> &m, size_t at) {
    return m[at] << 8 | m[at + 1];
}

// Each cell is 4 bytes, laid out row by row with all channels of a row side by side, after the
// header and the earlier patterns.
static const uint8_t *cell(const std::vector<uint8_t> &m, int pattern, int row, int channel) {
    return &m[MOD_HEADER_SIZE + pattern * MOD_PATTERN_SIZE + (row * MOD_CHANNELS + channel) * 4];
}

// Hex text makes a failed comparison show all four bytes at once; the 11 characters and terminator
// fit in 16.
static std::string cellText(const std::vector<uint8_t> &m, int pattern, int row, int channel) {
    const uint8_t *c = cell(m, pattern, row, channel);
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", c[0], c[1], c[2], c[3]);
    return text;
}

// beep: one 32-byte period looping from the start; kick: 50 ms at C-3, played once.
static const char *const TINY = R"(
title tiny tune
tempo 140
speed 5
inst beep pulse cycle=32 attack=0 decay=0 sustain=100 vol=33
inst kick kick decay=50 vol=50 key=k
track mel beep 2: C3 . D#3 -    # eight rows
track dr - 4: k .
pattern a: mel | dr | - | -
pattern b rows=16: - | - | mel | dr
order a b a
)";

TEST(ModWriter, HeaderSampleHeadersAndOrderListSitAtTheirOffsets) {
    std::vector<uint8_t> m = compose(TINY);
    // 50 * 16574 / 1000 = 828 in integer division, and /2*2 keeps it even, giving a length word of
    // 414.
    int kickBytes = 50 * 16574 / 1000 / 2 * 2;  // 50 ms at the rate of period 214
    // The order a b a uses only two distinct patterns, so two 1024-byte patterns come before the
    // 32-byte beep and the kick.
    ASSERT_EQ(m.size(), (size_t)(1084 + 2 * 1024 + 32 + kickBytes));

    EXPECT_EQ(std::string((const char *)&m[0], 9), "tiny tune");
    // A title shorter than 20 bytes is padded with zeros.
    for (int i = 9; i < 20; i++) EXPECT_EQ(m[i], 0) << "title byte " << i;

    EXPECT_EQ(std::string((const char *)&m[20], 4), "beep");
    EXPECT_EQ(word(m, 20 + 22), 16);  // length in words
    EXPECT_EQ(m[20 + 24], 0);         // finetune
    EXPECT_EQ(m[20 + 25], 33);        // volume
    // Loop start 0 and loop length 16 words cover the whole 32-byte period.
    EXPECT_EQ(word(m, 20 + 26), 0);   // the loop is the whole period
    EXPECT_EQ(word(m, 20 + 28), 16);

    EXPECT_EQ(std::string((const char *)&m[50], 4), "kick");
    EXPECT_EQ(word(m, 50 + 22), kickBytes / 2);
    EXPECT_EQ(m[50 + 25], 50);
    EXPECT_EQ(word(m, 50 + 26), 0);
    // A repeat length of 1 word with start 0 is how a sample is marked as played once.
    EXPECT_EQ(word(m, 50 + 28), 1);  // one-shot
    // Slots 3 to 31 are unused and still carry the one-shot mark.
    for (int s = 2; s < 31; s++) {
        size_t at = 20 + s * 30;
        EXPECT_EQ(word(m, at + 22), 0) << "unused sample " << s + 1;
        EXPECT_EQ(word(m, at + 28), 1) << "unused sample " << s + 1;
    }

    // The song has three entries; the order list reads 0 1 0 and the remaining slots up to 1080
    // stay zero.
    EXPECT_EQ(m[950], 3);    // song length
    EXPECT_EQ(m[951], 127);  // restart byte
    EXPECT_EQ(m[952], 0);
    EXPECT_EQ(m[953], 1);
    EXPECT_EQ(m[954], 0);
    for (int i = 955; i < 1080; i++) EXPECT_EQ(m[i], 0);
    EXPECT_EQ(std::string((const char *)&m[1080], 4), "M.K.");
}

TEST(ModWriter, PatternCellsCarryPeriodSampleAndEffect) {
    std::vector<uint8_t> m = compose(TINY);
    // row 0: C-1 (period 856 = 0x358) with sample 1 and the speed; the kick (C-3 = 214) takes the tempo
    EXPECT_EQ(cellText(m, 0, 0, 0), "03 58 1F 05");
    // Byte 2 holds the sample number's low nibble over the effect: 0x2F is sample 2 with effect F,
    // whose parameter 0x8C = 140 sets the tempo.
    EXPECT_EQ(cellText(m, 0, 0, 1), "00 D6 2F 8C");
    EXPECT_EQ(cellText(m, 0, 1, 0), "00 00 00 00");
    // With 2 rows per token, C3 lands on row 0, D#3 on row 4 and the cut on row 6.
    EXPECT_EQ(cellText(m, 0, 4, 0), "02 D0 10 00");  // D#-1 = 720
    EXPECT_EQ(cellText(m, 0, 6, 0), "00 00 0C 00");  // the cut is volume 0
    EXPECT_EQ(cellText(m, 0, 8, 0), "03 58 10 00");  // the track repeats
    EXPECT_EQ(cellText(m, 0, 4, 1), "00 00 00 00");
    // Drum tokens last 4 rows, so the kick returns on row 8; the tempo effect appears only on row
    // 0.
    EXPECT_EQ(cellText(m, 0, 8, 1), "00 D6 20 00");
    EXPECT_EQ(cellText(m, 0, 63, 2), "00 00 00 00");
    // the short pattern breaks to the next order entry on its last row, leaving the rest empty
    EXPECT_EQ(cellText(m, 1, 0, 2), "03 58 10 00");
    // Effect D with parameter 0 ends pattern b at row 15.
    EXPECT_EQ(cellText(m, 1, 15, 0), "00 00 0D 00");
    for (int row = 16; row < 64; row++)
        for (int ch = 0; ch < 4; ch++) ASSERT_EQ(cellText(m, 1, row, ch), "00 00 00 00");
}

TEST(ModWriter, SampleBodiesFollowThePatterns) {
    std::vector<uint8_t> m = compose(TINY);
    size_t beep = 1084 + 2 * 1024;
    // a pulse period: high for its first half, low for its second
    EXPECT_GT((int8_t)m[beep + 8], 60);
    EXPECT_LT((int8_t)m[beep + 24], -60);
    size_t kick = beep + 32;
    // A one-shot's repeat word plays the sample's first word again, so that word must be silent.
    EXPECT_EQ(m[kick], 0);  // a one-shot starts on a silent word
    EXPECT_EQ(m[kick + 1], 0);
    int loudest = 0;
    // The kick runs to the end of the file, being the last sample body.
    for (size_t i = kick; i < m.size(); i++) loudest = std::max(loudest, std::abs((int)(int8_t)m[i]));
    EXPECT_GT(loudest, 100);
}

TEST(ModWriter, SampleNumbersAbove15SplitAcrossTheCell) {
    std::string text = "inst s1 pulse sustain=100\n";
    // s2 to s17 each copy s1, which makes s17 sample number 17.
    for (int i = 2; i <= 17; i++) text += "inst s" + std::to_string(i) + " s1\n";
    text += "track t s17 16: C3\npattern p: t | | |\norder p\n";
    std::vector<uint8_t> m = compose(text);
    // 17 = 0x11: its high nibble goes to the top of byte 0 (0x13) and its low nibble to the top of
    // byte 2 (0x1F). The speed effect F06 is written even though the score names no speed.
    EXPECT_EQ(cellText(m, 0, 0, 0), "13 58 1F 06");  // sample 17 = 0x11
    EXPECT_EQ(std::string((const char *)&m[20 + 16 * 30], 3), "s17");
}

TEST(ModWriter, HeldEffectsRepeatOnEveryRowOfTheNote) {
    const char *text = R"(
inst lead pulse sustain=100 vib=24 vibdelay=2
track arp lead 1: C3:37 . . - . . . .
track vib lead 1: C3 . . . D3 . . .
track gld lead 1: C3 . E3/10 . . F3 . .
pattern p: arp | vib | gld |
order p
)";
    std::vector<uint8_t> m = compose(text);
    // The arpeggio fills its effect slot on every held row, so no vibrato appears there, and the
    // cut stops it. Vibrato 424 starts two rows after each note, restarting at D3. The glide's 3
    // 10 is continued by 3 00 on rows 3 and 4 until F3 replaces it, and F3's vibrato follows on
    // row 7.
    const char *expected[8][3] = {
        {"03 58 10 37", "03 58 1F 06", "03 58 1F 7D"},  // speed and tempo take the free cells
        {"00 00 00 37", "00 00 00 00", "00 00 00 00"},
        {"00 00 00 37", "00 00 04 24", "02 A6 13 10"},  // E-1 = 678
        {"00 00 0C 00", "00 00 04 24", "00 00 03 00"},
        {"00 00 00 00", "02 FA 10 00", "00 00 03 00"},  // D-1 = 762
        {"00 00 00 00", "00 00 00 00", "02 80 10 00"},  // F-1 = 640, the glide is over
        {"00 00 00 00", "00 00 04 24", "00 00 00 00"},
        {"00 00 00 00", "00 00 04 24", "00 00 04 24"},
    };
    for (int row = 0; row < 8; row++)
        for (int ch = 0; ch < 3; ch++) EXPECT_EQ(cellText(m, 0, row, ch), expected[row][ch]) << "row " << row << " ch " << ch;
}

TEST(ModWriter, TransposedOrderEntriesBecomePatternsOfTheirOwn) {
    const char *text = R"(
inst lead pulse sustain=100
inst bass lead cycle=128
inst kick kick key=k
track m lead 16: C3 . . .
track b bass 16: C3 . . .
track d - 16: k . . .
pattern p: m+1 | b@lead>2 | d |
order p p+2 p
)";
    // p is written once as pattern 0 and p+2 as pattern 1, so the three entries refer to only two
    // patterns.
    std::vector<uint8_t> m = compose(text);
    EXPECT_EQ(m[950], 3);
    EXPECT_EQ(m[952], 0);
    EXPECT_EQ(m[953], 1);
    EXPECT_EQ(m[954], 0);
    // The +2 order transposition adds to the track's own +1.
    EXPECT_EQ(cellText(m, 0, 0, 0), "03 28 1F 06");  // C#-1 = 808 from the +1
    EXPECT_EQ(cellText(m, 1, 0, 0), "02 D0 10 00");  // D#-1 = 720 from +1 and +2
    // the bass line is played by the lead (C3 is its lowest note) two rows late
    EXPECT_EQ(cellText(m, 0, 0, 1), "00 00 0F 7D");
    EXPECT_EQ(cellText(m, 0, 1, 1), "00 00 00 00");
    EXPECT_EQ(cellText(m, 0, 2, 1), "03 58 10 00");
    // D-1 is C-1 raised by the +2 of the order entry.
    EXPECT_EQ(cellText(m, 1, 2, 1), "02 FA 10 00");
    // drums keep their note whatever the transposition
    EXPECT_EQ(cellText(m, 1, 0, 2), "00 D6 30 00");
}

// what names the case in failure output, text is the score, and message is a phrase the error must
// contain.
struct BadScore {
    const char *what;
    std::string text;
    const char *message;
};

// p+0 to p+64 are 65 distinct transpositions, each needing its own pattern.
static std::string manyTranspositions() {
    std::string text = "inst kick kick key=k\ntrack d - 16: k\npattern p: d | | |\norder";
    for (int i = 0; i <= 64; i++) text += " p+" + std::to_string(i);
    return text + "\n";
}

// Declares a sustained pulse and a kick on key k for the bad scores to use.
static const std::string BEEP = "inst beep pulse sustain=100\ninst kick kick key=k\n";

static const BadScore BAD_SCORES[] = {
    {"note below the range", BEEP + "track t beep 16: B2\npattern p: t | | |\norder p\n", "outside the range"},
    {"note above the range", BEEP + "track t beep 16: C6\npattern p: t | | |\norder p\n", "outside the range"},
    {"transposed out of range", BEEP + "track t beep 16: B5\npattern p: t | | |\norder p+1\n", "outside the range"},
    {"track that does not fit", BEEP + "track t beep 3: C3 C3 C3\npattern p: t | | |\norder p\n", "do not divide"},
    {"unknown instrument", BEEP + "track t lead 4: C3\n", "unknown instrument"},
    {"unknown drum key", BEEP + "track t - 4: x\n", "no drum has the key"},
    {"pitch on a drum", BEEP + "track t kick 4: C3\n", "pitch to a drum"},
    {"arpeggio above B-3", BEEP + "track t beep 16: A5:37\npattern p: t | | |\norder p\n", "above B-3"},
    {"two effects in a cell", BEEP + "track t beep 16: C3v20:37\npattern p: t | | |\norder p\n", "two effects"},
    {"no room for the tempo", BEEP + "track t beep 16: C3v20\npattern p: t | t | t | t\norder p\n", "no free effect"},
    {"too many patterns", manyTranspositions(), "more than 64 patterns"},
    {"too many orders", BEEP + "track t - 16: k\npattern p: t | | |\norder p*129\n", "longer than 128"},
    {"volume above 64", BEEP + "track t beep 16: C3v65\n", "volume above 64"},
    {"no order list", BEEP, "no order list"},
    {"bad cycle", "inst x pulse cycle=48\ntrack t x 16: C3\npattern p: t | | |\norder p\n", "cycle must be"},
    {"five channels", BEEP + "track t - 16: k\npattern p: t | t | t | t | t\n", "four channels"},
};

// A score that is accepted adds a failure and the loop goes on, so every entry is tried in one
// run.
TEST(ModWriter, BrokenScoresAreRefusedWithTheReason) {
    for (const BadScore &bad : BAD_SCORES) {
        try {
            compose(bad.text);
            ADD_FAILURE() << bad.what << ": accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << bad.what << ": " << e.what();
        }
    }
}

TEST(ModWriter, ParseErrorsNameTheLine) {
    try {
        // The bad token is on the third line of the text; the empty second line still counts.
        parseScore("inst beep pulse\n\ntrack t beep 4: C3 H3\n");
        FAIL() << "accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()).rfind("line 3:", 0), 0u) << e.what();
    }
}

// Builds a Module directly, bypassing the parser, so that writeModule's own checks can be reached:
// one sample of bytes 100, one empty pattern and the order list {0}.
static Module oneSampleModule(int bytes, int loopStart, int loopLength) {
    Module mod;
    mod.samples.resize(1);
    mod.samples[0].data.assign(bytes, 100);
    mod.samples[0].loopStart = loopStart;
    mod.samples[0].loopLength = loopLength;
    mod.patterns.resize(1);
    mod.orders.push_back(0);
    return mod;
}

TEST(ModWriter, OddSamplesArePaddedAndOneShotsStartSilent) {
    // Loop length 0 makes the sample a one-shot.
    std::vector<uint8_t> m = writeModule(oneSampleModule(5, 0, 0));
    // 5 bytes are padded to 6, which is 3 words.
    ASSERT_EQ(m.size(), (size_t)(1084 + 1024 + 6));
    EXPECT_EQ(word(m, 42), 3);
    EXPECT_EQ(m[1084 + 1024], 0);
    EXPECT_EQ(m[1084 + 1024 + 1], 0);
    // Only the first word is silenced; the pad byte at offset 5 is zero.
    EXPECT_EQ(m[1084 + 1024 + 2], 100);
    EXPECT_EQ(m[1084 + 1024 + 5], 0);
}

TEST(ModWriter, ModulesOutsideTheFormatAreRefused) {
    // The loop ends at byte 12 of an 8-byte sample.
    EXPECT_THROW(writeModule(oneSampleModule(8, 4, 8)), std::runtime_error);   // loops past the end
    EXPECT_THROW(writeModule(oneSampleModule(8, 1, 4)), std::runtime_error);   // loop not on a word
    // 131072 bytes are 65536 words, one more than a 16-bit length word holds.
    EXPECT_THROW(writeModule(oneSampleModule(131072, 0, 0)), std::runtime_error);
    Module unplayed = oneSampleModule(8, 0, 0);
    unplayed.patterns.resize(2);  // readers would not know pattern 1 is there
    EXPECT_THROW(writeModule(unplayed), std::runtime_error);
    Module noOrder = oneSampleModule(8, 0, 0);
    noOrder.orders.clear();
    EXPECT_THROW(writeModule(noOrder), std::runtime_error);
}
