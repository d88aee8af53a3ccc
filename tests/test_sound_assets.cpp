// The shipped sound archive: every effect the game asks for is there and decodes through the
// mixer the way the game opens it, short, unclipped and without clicks at its ends.
#include "gfx/archive.h"
#include "sound/sfx.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static const char *const SOUND_NAMES[SFX_COUNT] = {
    "klonk", "krack", "aj", "blubb", "jipie", "chew", "knirk",
    "tada", "trdoor", "boink", "bat", "klack", "splash", "boo",
};

static uint32_t readLE(const unsigned char *p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

// What a WAV file says about its samples, read chunk by chunk as the file lays them out.
struct WavInfo {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // 16-bit samples only
};

static bool readWav(const unsigned char *data, int32_t size, WavInfo *info) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    bool gotFormat = false;
    for (int32_t at = 12; at + 8 <= size;) {
        uint32_t length = readLE(data + at + 4, 4);
        const unsigned char *body = data + at + 8;
        if (length > static_cast<uint32_t>(size - at - 8)) return false;
        if (std::memcmp(data + at, "fmt ", 4) == 0 && length >= 16) {
            info->format = static_cast<int>(readLE(body, 2));
            info->channels = static_cast<int>(readLE(body + 2, 2));
            info->rate = static_cast<int>(readLE(body + 4, 4));
            info->bits = static_cast<int>(readLE(body + 14, 2));
            gotFormat = true;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            if (!gotFormat || info->bits != 16) return false;
            for (uint32_t i = 0; i + 1 < length; i += 2)
                info->samples.push_back(static_cast<int16_t>(readLE(body + i, 2)));
            return true;
        }
        at += 8 + static_cast<int32_t>(length + (length & 1));
    }
    return false;
}

class SoundArchive : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(startAudio(), 0) << platformError();
        ASSERT_EQ(openSound(), 0) << platformError();
        // paused, a sample stays on its channel for as long as the test looks at it
        pauseAudio(1);
        openArchives();
    }
    static void TearDownTestSuite() {
        closeArchives();
        closeSound();
        stopPlatform();
    }
};

TEST_P(SoundArchive, EntryIsShortMonoPcmThatTheMixerPlays) {
    const char *name = SOUND_NAMES[GetParam()];
    int32_t size = 0;
    unsigned char *data = loadQPKFile(QPK_SOUND, name, "wav", &size);
    ASSERT_NE(data, nullptr) << name << ".wav missing from data/sound.qpk";

    WavInfo wav;
    ASSERT_TRUE(readWav(data, size, &wav)) << name;
    EXPECT_EQ(wav.format, 1) << "PCM";
    EXPECT_EQ(wav.rate, 22050);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.channels, 1);
    // the check the game makes before the mixer sees an effect lets every one of ours through
    EXPECT_EQ(isPlayableWav(data, size), 1) << name;

    Sample *sample = loadSample(data, size);
    std::free(data);
    ASSERT_NE(sample, nullptr) << platformError();
    // the device holds 16-bit stereo frames at the file's own rate: one for each mono sample
    int channel = playSample(sample);
    ASSERT_GE(channel, 0);
    int count = playingSampleBytes(channel) / 4;
    haltSamples();
    freeSample(sample);
    EXPECT_EQ(count, static_cast<int>(wav.samples.size()));
    double seconds = count / 22050.0;
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 1.2);
    ASSERT_GT(wav.samples.size(), 0u);

    const std::vector<int16_t> &frames = wav.samples;
    int peak = 0;
    for (int16_t v : frames) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 23000) << "too quiet to carry at the default effect volume";
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_LT(std::abs(static_cast<int>(frames.front())), 200) << "clicks as it starts";
    EXPECT_LT(std::abs(static_cast<int>(frames.back())), 200) << "clicks as it ends";
}

INSTANTIATE_TEST_SUITE_P(AllEffects, SoundArchive, ::testing::Range(0, (int)SFX_COUNT),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(SOUND_NAMES[info.param]);
                         });

// A build rule that rendered one description into several entries would pass every check above.
TEST(SoundArchiveContents, NoTwoEffectsAreTheSameRecording) {
    ASSERT_EQ(openArchives(), 0);
    unsigned char *data[SFX_COUNT];
    int32_t size[SFX_COUNT];
    for (int i = 0; i < SFX_COUNT; i++) {
        data[i] = loadQPKFile(QPK_SOUND, SOUND_NAMES[i], "wav", &size[i]);
        ASSERT_NE(data[i], nullptr) << SOUND_NAMES[i];
    }
    for (int i = 0; i < SFX_COUNT; i++)
        for (int j = i + 1; j < SFX_COUNT; j++)
            EXPECT_FALSE(size[i] == size[j] && std::memcmp(data[i], data[j], size[i]) == 0)
                << SOUND_NAMES[i] << " and " << SOUND_NAMES[j] << " are identical";
    for (int i = 0; i < SFX_COUNT; i++) std::free(data[i]);
    closeArchives();
}
