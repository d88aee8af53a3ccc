// The effect synthesizer: descriptions, rendered samples and the WAV files it writes.
#include "synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

static int16_t samples[MAX_SAMPLES];
static Sound sound;

static int render(const char *text) {
    char error[256];
    if (!parseSound(text, &sound, error, sizeof error)) {
        ADD_FAILURE() << "description rejected: " << error;
        return 0;
    }
    return renderSound(&sound, samples, MAX_SAMPLES);
}

static int crossings(int from, int to) {
    int n = 0;
    for (int i = from + 1; i < to; i++) n += (samples[i - 1] < 0) != (samples[i] < 0);
    return n;
}

static uint32_t readLE(const unsigned char *p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

TEST(SfxSynthWav, HeaderDescribesMono16BitPcmAndDataIsLittleEndian) {
    const int16_t data[3] = {0, -2, 0x1234};
    const char *path = "test_sfxsynth_header.wav";
    ASSERT_EQ(writeWav(path, data, 3), 1);
    unsigned char bytes[64];
    FILE *f = std::fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    size_t n = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    std::remove(path);
    ASSERT_EQ(n, 50u);
    EXPECT_EQ(std::memcmp(bytes, "RIFF", 4), 0);
    EXPECT_EQ(readLE(bytes + 4, 4), 42u);  // file size - 8
    EXPECT_EQ(std::memcmp(bytes + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(readLE(bytes + 16, 4), 16u);
    EXPECT_EQ(readLE(bytes + 20, 2), 1u);  // PCM
    EXPECT_EQ(readLE(bytes + 22, 2), 1u);  // mono
    EXPECT_EQ(readLE(bytes + 24, 4), 22050u);
    EXPECT_EQ(readLE(bytes + 28, 4), 44100u);
    EXPECT_EQ(readLE(bytes + 32, 2), 2u);
    EXPECT_EQ(readLE(bytes + 34, 2), 16u);
    EXPECT_EQ(std::memcmp(bytes + 36, "data", 4), 0);
    EXPECT_EQ(readLE(bytes + 40, 4), 6u);
    const unsigned char expected[6] = {0x00, 0x00, 0xFE, 0xFF, 0x34, 0x12};
    EXPECT_EQ(std::memcmp(bytes + 44, expected, 6), 0);
}

// Sounds that would click or clip if the fades, offset removal or normalising were wrong:
// full-level starts and ends, a lopsided pulse, an overdriven layer.
static const char *const HARSH_SOUNDS[] = {
    "part wave=square hz=440 len=0.3 env=0,0,1,0",
    "part wave=noise len=0.2 env=0,0,1,0 gain=5",
    "part wave=square duty=0.1 hz=60 len=0.4 env=0,0,1,0",
    "sound drive=4\npart wave=saw hz=220 len=0.2 env=0,0,1,0\npart wave=sine hz=3000 len=0.2 env=0,0,1,0",
    "part wave=sine hz=1000 at=0.1 len=0.1 env=0,0,1,0",
};

TEST(SfxSynthRender, EndsAreSilentAndPeakSitsJustBelowFullScale) {
    for (const char *text : HARSH_SOUNDS) {
        SCOPED_TRACE(text);
        int count = render(text);
        ASSERT_GT(count, 100);
        EXPECT_LT(std::abs(samples[0]), 100);
        EXPECT_LT(std::abs(samples[count - 1]), 100);
        int peak = 0;
        for (int i = 0; i < count; i++) peak = std::max(peak, std::abs((int)samples[i]));
        double db = 20 * std::log10(peak / 32768.0);
        EXPECT_GT(db, -1.5);
        EXPECT_LT(db, -0.5);
    }
}

TEST(SfxSynthRender, PitchAndTimingFollowTheDescription) {
    // 1000 Hz for 0.2 s: about 400 zero crossings
    int count = render("part wave=sine hz=1000 len=0.2 env=0.01,0,1,0.01");
    EXPECT_EQ(count, 4410);
    EXPECT_NEAR(crossings(0, count), 400, 4);

    // 300 to 1200 Hz in 0.4 s, by default evenly in octaves: 300..600 Hz in the first half
    // (0.2 s x 300 / ln 2 = 86.6 cycles) and 600..1200 Hz in the second, twice as many
    count = render("part wave=triangle hz=300>1200 len=0.4");
    EXPECT_NEAR(crossings(0, count / 2), 173, 4);
    EXPECT_NEAR(crossings(count / 2, count), 346, 4);
    // and evenly in Hz: averages of 525 and 975 Hz
    count = render("part wave=triangle hz=300>1200 linear=1 len=0.4");
    EXPECT_NEAR(crossings(0, count / 2), 210, 4);
    EXPECT_NEAR(crossings(count / 2, count), 390, 4);

    // a part placed later leaves the time before it silent and sets the length
    count = render("part wave=sine hz=500 at=0.25 len=0.1");
    EXPECT_NEAR(count, 0.35 * SYNTH_RATE, 1);
    for (int i = 0; i < (int)(0.24 * SYNTH_RATE); i++) ASSERT_EQ(samples[i], 0) << "sample " << i;
    EXPECT_NEAR(crossings((int)(0.25 * SYNTH_RATE), count), 100, 3);
}

TEST(SfxSynthRender, FiltersShapeTheSpectrum) {
    int count = render("part wave=noise len=0.5");
    int white = crossings(0, count);
    render("part wave=noise len=0.5 lp=400");
    int low = crossings(0, count);
    render("part wave=noise len=0.5 hp=6000");
    int high = crossings(0, count);
    render("part wave=noise len=0.5 bp=2000 q=8");
    int band = crossings(0, count);
    EXPECT_LT(low * 4, white);
    EXPECT_GT(high, white);
    // a narrow band at 2 kHz crosses zero about 4000 times a second
    EXPECT_NEAR(band, 2000, 300);
}

TEST(SfxSynthParse, ReadsPartsWithSlidesListsAndVowels) {
    char error[256];
    const char *text =
        "# a comment line\n"
        "sound drive=2 fade=0.001,0.02   # trailing comment\n"
        "\n"
        "part wave=saw hz=500>700>400 len=0.3 env=0.01,0.05,0.7,0.1 vowel=a>i\n"
        "part wave=noise at=0.1 len=0.05 bp=1200 q=3\n";
    ASSERT_EQ(parseSound(text, &sound, error, sizeof error), 1) << error;
    EXPECT_FLOAT_EQ(sound.drive, 2);
    EXPECT_FLOAT_EQ(sound.fade[1], 0.02f);
    ASSERT_EQ(sound.partCount, 2);
    const Part &voice = sound.parts[0];
    EXPECT_EQ(voice.wave, WAVE_SAW);
    ASSERT_EQ(voice.hz.count, 3);
    EXPECT_FLOAT_EQ(voice.hz.v[2], 400);
    EXPECT_FLOAT_EQ(voice.env[2], 0.7f);
    EXPECT_EQ(voice.vowel.count, 2);
    EXPECT_FLOAT_EQ(voice.gain, 1);  // default
    EXPECT_EQ(sound.parts[1].wave, WAVE_NOISE);
    EXPECT_FLOAT_EQ(sound.parts[1].q, 3);
}

struct BadText {
    const char *text;
    const char *message;  // part of the error, with the line it names
};

static const BadText BAD_TEXTS[] = {
    {"part wave=sine hz=440 len=0.1 gian=2", "line 1: unknown key 'gian'"},
    {"part wave=sin hz=440 len=0.1", "unknown wave 'sin'"},
    {"part wave=sine hz=440 len=0.1x", "expected numbers '0.1x'"},
    {"part wave=sine hz=440 len=0.1 env=0.1,0.2,1", "expected numbers"},
    {"part wave=sine hz=440 len=0.1 vowel=a>y", "expected vowels"},
    {"# fine\npart wave=sine hz=440 len", "line 2: expected key=value"},
    {"part wave=sine len=0.1", "tone needs a pitch"},
    {"part wave=noise", "len > 0"},
    {"part wave=noise len=0.1 pulses=30,0", "pulses need a decay"},
    {"sound drive=2", "no parts"},
    {"pat wave=noise len=0.1", "expected 'sound' or 'part'"},
    {"part wave=sine hz=1>2>3>4>5>6>7 len=0.1", "up to 6 numbers"},
};

TEST(SfxSynthParse, RejectsMistakesNamingTheLine) {
    char error[256];
    for (const BadText &bad : BAD_TEXTS) {
        SCOPED_TRACE(bad.text);
        error[0] = '\0';
        EXPECT_EQ(parseSound(bad.text, &sound, error, sizeof error), 0);
        EXPECT_NE(std::string(error).find(bad.message), std::string::npos) << error;
    }
    std::string many;
    for (int i = 0; i <= MAX_PARTS; i++) many += "part wave=noise len=0.1\n";
    EXPECT_EQ(parseSound(many.c_str(), &sound, error, sizeof error), 0);
    EXPECT_NE(std::string(error).find("line 17: too many parts"), std::string::npos) << error;
}

// The data archives are made once and must be the same bytes on every architecture: an effect
// that passes through every oscillator, filter, envelope, the vowels, vibrato, tremolo, bursts,
// the glide in octaves and the saturation renders to the same samples here, on ARM under qemu
// and on a big-endian machine. A change of the hash is a change of every sound: check by ear,
// then write the new one here.
TEST(SfxSynthRender, EveryFeatureRendersTheSameSamplesOnEveryMachine) {
    const char *text =
        "sound drive=2.5 peak=-2 fade=0.004,0.02\n"
        "part wave=sine hz=440>880>660 len=0.05 vib=7,0.8 trem=11,0.4 env=0.002,0.01,0.6,0.01\n"
        "part wave=square hz=220>110 duty=0.3 at=0.01 len=0.04 lp=3000>500 glide=0.02\n"
        "part wave=triangle hz=300>900 linear=1 at=0.02 len=0.03 hp=200>1200 gain=0.5\n"
        "part wave=saw hz=150 at=0.03 len=0.04 vowel=a>i>u jitter=0.05\n"
        "part wave=noise at=0.0 len=0.05 bp=2500>1500 q=4 pulses=60,0.005 seed=7\n"
        "part wave=noise hz=800 at=0.04 len=0.03 env=0.001,0.005,0.3,0.01 gain=0.4\n";
    int n = render(text);
    ASSERT_EQ(n, 1544);
    uint32_t hash = 2166136261u;
    for (int i = 0; i < n; i++) {
        uint16_t s = (uint16_t)samples[i];
        hash = ((hash ^ (s & 0xFF)) * 16777619u ^ (s >> 8)) * 16777619u;
    }
    EXPECT_EQ(hash, 0x6839ab95u) << std::hex << hash;
}
