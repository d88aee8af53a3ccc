// Every staged tune, read back as a module file and played through libmodplug with the
// game's mixing settings: it must follow the format, last as long as its use needs, never
// fall silent in the middle, stay well under full scale and loop without a jump in level.
#include <gtest/gtest.h>
#include <libmodplug/modplug.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modfile.h"

// Checks every staged tune in two ways, through its raw bytes and through libmodplug's playback.
// The bytes must follow the module format: the sample headers, a size matching the header plus the
// patterns plus the samples, known periods, no empty samples and no flow effects beyond a break to
// the next entry. The audio is rendered at 22050 Hz and averaged to mono, then checked for length,
// runs of silence, peak and overall level. Looped tunes also compare the level of their first and
// last two seconds.
struct Tune {
    const char *name;
    double shortest, longest;  // seconds
    bool once;                 // played once, not looped
};

static const Tune TUNES[] = {
    {"0.solitude", 60, 150, false},     {"1.agameoffun", 60, 150, false}, {"2.insanityofme", 60, 150, false},
    {"3.semicircles", 60, 150, false},  {"4.wedoitlive", 60, 150, false}, {"5.chipmachine", 60, 150, false},
    {"6.yetidance", 60, 150, false},    {"7.chipmycarrot", 60, 150, false}, {"8.cashiscash", 60, 150, false},
    {"9.bunnyrun", 60, 150, false},     {"10.icemarbles", 60, 150, false},
    {"x.levelcomplete", 4, 6, true},    {"y.jingle", 2, 4, true},
};
// Only the first entries of TUNES go to LoopedTuneTest, so looped tunes must stay at the front and
// this count must match them.
static const int LOOPED_TUNES = 11;  // the first ones, played over and over

static const int RATE = 22050;
static const double WINDOW = 0.05;         // seconds per level measurement
static const double QUIET = 0.002;         // rms under this (about -54 dBFS) counts as silence
static const double LONGEST_QUIET = 1.5;   // seconds
static const double PEAK_LIMIT = 0.5;      // of full scale, at the game's master volume
static const double JOIN_WINDOW = 2.0;     // seconds compared at the end and the start

// A missing file yields an empty vector, which the tests then refuse.
static std::vector<uint8_t> readModule(const std::string &name) {
    std::ifstream in(std::string(MUSIC_STAGE_DIR) + "/" + name + ".mod", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string s = bytes.str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Renders the whole tune once, as the game's player does: stereo 16-bit at 22050 Hz,
// oversampling and noise reduction, linear resampling, master volume 128.
static std::vector<double> renderTune(const std::vector<uint8_t> &file, int &lengthMs) {
    // ModPlug settings are global and take effect for files loaded after them, so they are set
    // before ModPlug_Load.
    ModPlug_Settings settings;
    ModPlug_GetSettings(&settings);
    settings.mFlags = MODPLUG_ENABLE_OVERSAMPLING | MODPLUG_ENABLE_NOISE_REDUCTION;
    settings.mChannels = 2;
    settings.mBits = 16;
    settings.mFrequency = RATE;
    settings.mResamplingMode = MODPLUG_RESAMPLE_LINEAR;
    settings.mReverbDepth = settings.mBassAmount = settings.mSurroundDepth = 0;
    ModPlug_SetSettings(&settings);
    std::vector<double> mono;
    ModPlugFile *mod = ModPlug_Load(file.data(), (int)file.size());
    if (!mod) return mono;
    ModPlug_SetMasterVolume(mod, 128);
    lengthMs = ModPlug_GetLength(mod);
    int16_t buffer[2048];
    int got;
    // ModPlug_Read returns bytes, so got / 2 is the count of interleaved left and right values. (L
    // + R) / 65536 averages them to a range of plus or minus 1; for example L = R = 16384 gives
    // 0.5. Stopping at 400 s keeps a tune that never ends finite, and the length checks then fail
    // on it.
    while ((got = ModPlug_Read(mod, buffer, sizeof buffer)) > 0 && mono.size() < 400u * RATE)
        for (int i = 0; i + 1 < got / 2; i += 2) mono.push_back((buffer[i] + buffer[i + 1]) / 65536.0);
    ModPlug_Unload(mod);
    return mono;
}

// An empty range gives 0 rather than dividing by zero.
static double rmsOf(const std::vector<double> &pcm, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; i++) sum += pcm[i] * pcm[i];
    return to > from ? std::sqrt(sum / (to - from)) : 0.0;
}

// Longest stretch of quiet windows, in seconds; `lastLoud` receives where sound last was.
static double longestQuiet(const std::vector<double> &pcm, double &lastLoud) {
    // 0.05 * 22050 is 1102.5, truncated to 1102 samples; a partial window at the end is not
    // measured.
    size_t window = (size_t)(WINDOW * RATE);
    int run = 0, longest = 0;
    lastLoud = 0.0;
    for (size_t at = 0; at + window <= pcm.size(); at += window) {
        bool quiet = rmsOf(pcm, at, at + window) < QUIET;
        run = quiet ? run + 1 : 0;
        if (run > longest) longest = run;
        if (!quiet) lastLoud = (double)(at + window) / RATE;
    }
    // For example, 30 quiet windows in a row give 1.5 s, exactly LONGEST_QUIET.
    return longest * WINDOW;
}

static void PrintTo(const Tune &tune, std::ostream *out) {
    *out << tune.name;
}

class TuneTest : public testing::TestWithParam<Tune> {};
class LoopedTuneTest : public testing::TestWithParam<Tune> {};

TEST_P(TuneTest, FollowsTheModuleFormat) {
    std::vector<uint8_t> m = readModule(GetParam().name);
    // Header offsets up to 1084 are read below, so a short file must stop here.
    ASSERT_GE(m.size(), (size_t)MOD_HEADER_SIZE) << "missing or cut short";
    EXPECT_EQ(std::string((const char *)&m[1080], 4), "M.K.");
    EXPECT_EQ(m[951], 127);
    ASSERT_GE(m[950], 1);
    ASSERT_LE(m[950], 128);
    int patterns = 0;
    // The pattern count is one more than the highest index in all 128 order slots, whether or not
    // they are within the song length.
    for (int i = 0; i < 128; i++) patterns = std::max(patterns, m[952 + i] + 1);
    ASSERT_LE(patterns, MOD_MAX_PATTERNS);

    size_t size = MOD_HEADER_SIZE + (size_t)patterns * MOD_PATTERN_SIZE;
    std::vector<int> lengths;
    for (int s = 0; s < MOD_MAX_SAMPLES; s++) {
        const uint8_t *h = &m[20 + s * 30];
        int length = h[22] << 8 | h[23], start = h[26] << 8 | h[27], repeat = h[28] << 8 | h[29];
        SCOPED_TRACE("sample " + std::to_string(s + 1));
        EXPECT_EQ(h[24], 0);  // finetune
        EXPECT_LE(h[25], 64);
        if (repeat > 1) {
            EXPECT_LE(start + repeat, length);
        } else {
            EXPECT_EQ(repeat, 1);
            EXPECT_EQ(start, 0);
            // size is where this sample's body starts at this point, and the bounds check keeps
            // the two reads inside the file.
            if (length > 0 && size + 1 < m.size()) {
                EXPECT_EQ(m[size], 0) << "a one-shot starts on a silent word";
                EXPECT_EQ(m[size + 1], 0);
            }
        }
        lengths.push_back(length);
        // Lengths are in words, so the body takes twice as many bytes.
        size += length * 2;
    }
    ASSERT_EQ(m.size(), size);

    for (int p = 0; p < patterns; p++)
        for (int row = 0; row < MOD_ROWS; row++)
            for (int ch = 0; ch < MOD_CHANNELS; ch++) {
                const uint8_t *c = &m[MOD_HEADER_SIZE + p * MOD_PATTERN_SIZE + (row * 4 + ch) * 4];
                // The period uses 12 bits, and the sample number is split across the high nibbles
                // of bytes 0 and 2: 0x13 and 0x1F give 0x11 = 17.
                int period = (c[0] & 0x0F) << 8 | c[1], sample = (c[0] & 0xF0) | c[2] >> 4;
                int effect = c[2] & 0x0F, param = c[3];
                SCOPED_TRACE("pattern " + std::to_string(p) + " row " + std::to_string(row));
                bool known = period == 0;
                for (int n = 0; n < MOD_NOTES; n++) known = known || period == notePeriod(n);
                EXPECT_TRUE(known) << "period " << period;
                EXPECT_TRUE(sample == 0 || lengths[sample - 1] > 0) << "sample " << sample << " is empty";
                EXPECT_NE(effect, 0xB) << "position jump";
                EXPECT_TRUE(effect != 0xD || param == 0) << "a break may only go on to the next entry's start";
                EXPECT_TRUE(effect != 0xE || param >> 4 != 6) << "pattern loop";
                EXPECT_TRUE(effect != 0xF || param != 0) << "speed 0 stops some players";
            }
}

TEST_P(TuneTest, PlaysForItsWholeLengthWithoutGapsAndUnderFullScale) {
    const Tune &tune = GetParam();
    int lengthMs = 0;
    std::vector<double> pcm = renderTune(readModule(tune.name), lengthMs);
    ASSERT_FALSE(pcm.empty()) << "libmodplug cannot load it";

    double seconds = (double)pcm.size() / RATE;
    // libmodplug counts the length in whole seconds
    EXPECT_GE(lengthMs / 1000.0, std::floor(tune.shortest) - 1.0);
    EXPECT_LE(lengthMs / 1000.0, tune.longest);
    EXPECT_GE(seconds, tune.shortest);
    EXPECT_LE(seconds, tune.longest + 0.5) << "the tune does not end";

    double lastLoud = 0.0;
    double quiet = longestQuiet(pcm, lastLoud);
    if (tune.once) {
        // the tail of a one-shot may ring out; nothing before it may
        std::vector<double> body(pcm.begin(), pcm.begin() + (size_t)(lastLoud * RATE));
        quiet = longestQuiet(body, lastLoud);
        EXPECT_GE(lastLoud, seconds * 0.6) << "the tune falls silent early";
    }
    EXPECT_LE(quiet, LONGEST_QUIET);

    double peak = 0.0;
    for (double x : pcm) peak = std::max(peak, std::fabs(x));
    // The 1e-9 keeps the logarithm finite on silence; an rms of 0.05 gives about -26 dBFS.
    double level = 20.0 * std::log10(rmsOf(pcm, 0, pcm.size()) + 1e-9);
    EXPECT_LE(peak, PEAK_LIMIT);
    EXPECT_GE(level, -32.0) << "too quiet to carry the game";
    EXPECT_LE(level, -21.0) << "too loud for the effects to be heard over it";
}

TEST_P(LoopedTuneTest, EndJoinsItsStartWithoutAJumpInLevel) {
    const Tune &tune = GetParam();
    int lengthMs = 0;
    std::vector<double> pcm = renderTune(readModule(tune.name), lengthMs);
    // 2 s is 44100 samples; more than twice that is needed so the two windows do not overlap.
    size_t window = (size_t)(JOIN_WINDOW * RATE);
    ASSERT_GT(pcm.size(), 2 * window);
    double start = rmsOf(pcm, 0, window), end = rmsOf(pcm, pcm.size() - window, pcm.size());
    // 3 dB either way allows an end-to-start rms ratio between about 0.71 and 1.41.
    EXPECT_LE(std::fabs(20.0 * std::log10(end / start)), 3.0) << "start " << start << ", end " << end;
}

// Test names may hold only letters and digits here, so "0.solitude" becomes "0solitude".
static std::string testName(const testing::TestParamInfo<Tune> &info) {
    std::string name;
    for (const char *c = info.param.name; *c; c++)
        if (std::isalnum((unsigned char)*c)) name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Music, TuneTest, testing::ValuesIn(TUNES), testName);
INSTANTIATE_TEST_SUITE_P(Music, LoopedTuneTest, testing::ValuesIn(TUNES, TUNES + LOOPED_TUNES), testName);
