// Sound effects loaded from a sound archive made here and played on the mixer's channels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/archive.h"
#include "platform/platform.h"
#include "qpk_fixture.h"
#include "sound/sfx.h"

namespace {

const char *const NAMES[SFX_COUNT] = {"klonk", "krack", "aj",   "blubb", "jipie", "chew",   "knirk",
                                      "tada",  "trdoor", "boink", "bat",  "klack", "splash", "boo"};

// every effect gets its own length, so a played chunk tells which entry it came from
int framesOf(int index) { return 1000 + 100 * index; }

void putLE(std::vector<unsigned char> &out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void putTag(std::vector<unsigned char> &out, const char *tag) { out.insert(out.end(), tag, tag + 4); }

// A silent 16-bit stereo WAV at the device's own rate, so the mixer keeps it unconverted.
std::vector<unsigned char> makeWav(int frames) {
    uint32_t dataBytes = frames * 4;
    std::vector<unsigned char> w;
    putTag(w, "RIFF");
    putLE(w, 36 + dataBytes, 4);
    putTag(w, "WAVE");
    putTag(w, "fmt ");
    putLE(w, 16, 4);
    putLE(w, 1, 2);
    putLE(w, 2, 2);
    putLE(w, 22050, 4);
    putLE(w, 22050 * 4, 4);
    putLE(w, 4, 2);
    putLE(w, 16, 2);
    putTag(w, "data");
    putLE(w, dataBytes, 4);
    w.resize(w.size() + dataBytes, 0);
    return w;
}

class Effects : public ::testing::Test {
protected:
    std::string folder;

    void SetUp() override {
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
        closeArchives();
        setArchiveFolder(folder.c_str());
        ASSERT_EQ(startAudio(), 0) << platformError();
        ASSERT_EQ(openSound(), 0) << platformError();
        // with the device paused nothing finishes playing while a test looks
        pauseAudio(1);
    }
    void TearDown() override {
        for (int i = 0; i < SFX_COUNT; i++) freeSFX(i);
        closeSound();
        stopPlatform();
        closeArchives();
        setArchiveFolder("./data");
        std::filesystem::remove_all(folder);
    }
    // an archive of all effects, with `broken` replaced by junk and `missing` left out
    void writeSounds(int broken, int missing,
                     const std::vector<unsigned char> &junk = std::vector<unsigned char>(500, 3)) {
        std::vector<QpkEntryData> entries;
        for (int i = 0; i < SFX_COUNT; i++) {
            if (i == missing) continue;
            std::vector<unsigned char> bytes = i == broken ? junk : makeWav(framesOf(i));
            entries.push_back({std::string(NAMES[i]) + ".wav", bytes});
        }
        ASSERT_TRUE(writeQpk(folder + "/sound.qpk", entries));
    }
    // length in frames of the chunk now playing, 0 if none
    static int playingFrames() {
        for (int ch = 0; ch < 16; ch++)
            if (playingSampleBytes(ch)) return playingSampleBytes(ch) / 4;
        return 0;
    }
};

TEST_F(Effects, EveryIndexPlaysItsOwnEntry) {
    writeSounds(-1, -1);
    loadSFX();
    for (int i = 0; i < SFX_COUNT; i++) {
        playSFX(i);
        EXPECT_EQ(playingFrames(), framesOf(i)) << NAMES[i];
        haltSamples();
    }
}

TEST_F(Effects, UndecodableEntryLeavesASilentSlot) {
    writeSounds(SFX_AJ, -1);
    loadSFX();
    playSFX(SFX_AJ);
    playSFX(-1);
    playSFX(SFX_COUNT);
    EXPECT_EQ(samplesPlaying(), 0);
    playSFX(SFX_BOO);
    EXPECT_EQ(playingFrames(), framesOf(SFX_BOO));
}

TEST_F(Effects, MissingEntryIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeSounds(-1, SFX_BAT);
    // the dying process cannot clean up after itself: it reads through the archive it keeps open
    EXPECT_EXIT(
        {
            loadQPKHeader(QPK_SOUND);
            std::filesystem::remove_all(folder);
            loadSFX();
        },
        ::testing::ExitedWithCode(1), "Can't load sound file");
}

// A field of makeWav's layout: RIFF header, "fmt " chunk at 12, "data" chunk at 36.
enum { FMT_LENGTH = 16, FORMAT = 20, CHANNELS = 22, RATE = 24, BITS = 34, DATA_LENGTH = 40 };

struct WavCase {
    const char *what;
    int at;
    uint32_t value;
    int width;
};

std::vector<unsigned char> patchedWav(const WavCase &c) {
    std::vector<unsigned char> w = makeWav(100);
    for (int i = 0; i < c.width; i++) w[c.at + i] = static_cast<unsigned char>(c.value >> (8 * i));
    return w;
}

// Samples that crash the mixer's converters or make SDL allocate what a chunk claims: each is
// silent, without a large allocation, and the other effects still play.
TEST_F(Effects, UnplayableSamplesAreSilent) {
    const WavCase cases[] = {{"a billion and one samples a second", RATE, 1000000001u, 4},
                             {"no channels", CHANNELS, 0, 2},
                             {"data chunk of 4 GiB", DATA_LENGTH, 0xFFFFFFF0u, 4},
                             {"fmt chunk of 4 GiB", FMT_LENGTH, 0xFFFFFFF0u, 4},
                             {"fmt chunk shorter than its fields", FMT_LENGTH, 8, 4},
                             {"three channels", CHANNELS, 3, 2},
                             {"float samples", FORMAT, 3, 2},
                             {"12-bit samples", BITS, 12, 2},
                             {"3999 Hz", RATE, 3999, 4},
                             {"96001 Hz", RATE, 96001, 4},
                             {"RIFX, not RIFF", 3, 'X', 1}};
    for (const WavCase &c : cases) {
        writeSounds(SFX_AJ, -1, patchedWav(c));
        closeArchives();
        long long before = peakAddressSpace();
        loadSFX();
        EXPECT_LT(peakAddressSpace() - before, 32ll << 20) << c.what;
        playSFX(SFX_AJ);
        EXPECT_EQ(samplesPlaying(), 0) << c.what;
        playSFX(SFX_BOO);
        EXPECT_EQ(playingFrames(), framesOf(SFX_BOO)) << c.what;
        haltSamples();
    }
}

TEST(WavCheck, AcceptsWhatTheMixerHandlesAndSkipsWhatSdlSkips) {
    const WavCase playable[] = {{"4000 Hz", RATE, 4000, 4},  {"96000 Hz", RATE, 96000, 4},
                                {"mono", CHANNELS, 1, 2},    {"8-bit", BITS, 8, 2},
                                {"16-bit stereo as written", 0, 0, 0}};
    for (const WavCase &c : playable) {
        std::vector<unsigned char> w = patchedWav(c);
        EXPECT_EQ(isPlayableWav(w.data(), static_cast<int32_t>(w.size())), 1) << c.what;
    }
    // a LIST chunk before "fmt " is skipped; any other chunk there is not
    for (const char *tag : {"LIST", "fact", "junk"}) {
        std::vector<unsigned char> w = makeWav(10);
        std::vector<unsigned char> chunk = {static_cast<unsigned char>(tag[0]),
                                            static_cast<unsigned char>(tag[1]),
                                            static_cast<unsigned char>(tag[2]),
                                            static_cast<unsigned char>(tag[3]), 2, 0, 0, 0, 'a', 'b'};
        w.insert(w.begin() + 12, chunk.begin(), chunk.end());
        EXPECT_EQ(isPlayableWav(w.data(), static_cast<int32_t>(w.size())), tag[0] != 'j') << tag;
    }
    // every chunk up to the samples lies inside the entry
    std::vector<unsigned char> cut = makeWav(10);
    int32_t size = static_cast<int32_t>(cut.size());
    EXPECT_EQ(isPlayableWav(cut.data(), size), 1);
    EXPECT_EQ(isPlayableWav(cut.data(), size - 1), 0);
    EXPECT_EQ(isPlayableWav(cut.data(), 20), 0);
}

struct VolumeCase {
    int percent;
    int mixer;
};

class EffectVolume : public Effects, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(EffectVolume, PercentReachesEveryChannel) {
    setSfxVolume(GetParam().percent);
    EXPECT_EQ(_sfx_volume_100_, GetParam().percent);
    EXPECT_EQ(_sfx_volume_, GetParam().mixer);
    EXPECT_EQ(effectsVolume(0), GetParam().mixer);
    EXPECT_EQ(effectsVolume(15), GetParam().mixer);
}

INSTANTIATE_TEST_SUITE_P(Scale, EffectVolume,
                         ::testing::Values(VolumeCase{15, 19}, VolumeCase{100, 128},
                                           VolumeCase{0, 0}, VolumeCase{5, 6}));

}  // namespace
