// The module player, driven buffer by buffer through its hook with a tiny module made here.
#include <gtest/gtest.h>
#include <libmodplug/modplug.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "gfx/archive.h"
#include "platform/platform.h"
#include "qpk_fixture.h"
#include "sound/music.h"

namespace {

// 1024 stereo 16-bit frames, what the game's device asks for per call
const int BUFFER_BYTES = 4096;
const int SAMPLE_BYTES = 32;
const int HEADER_BYTES = 1084;
const int PATTERN_BYTES = 64 * 4 * 4;

void putU16BE(unsigned char *p, int v) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}

void putCell(std::vector<unsigned char> &mod, int row, int channel, int sample, int period,
             int effect, int param) {
    unsigned char *c = &mod[HEADER_BYTES + row * 16 + channel * 4];
    c[0] = static_cast<unsigned char>((sample & 0xF0) | (period >> 8));
    c[1] = static_cast<unsigned char>(period & 0xFF);
    c[2] = static_cast<unsigned char>(((sample & 0x0F) << 4) | effect);
    c[3] = static_cast<unsigned char>(param);
}

// A four-channel ProTracker module: one pattern of `rows` rows (a pattern break cuts it short)
// whose first row starts a looped square wave; a row lasts 2646 frames at 22050 Hz.
std::vector<unsigned char> makeModule(int rows) {
    std::vector<unsigned char> mod(HEADER_BYTES + PATTERN_BYTES + SAMPLE_BYTES, 0);
    std::memcpy(&mod[0], "glump test", 10);
    unsigned char *sample = &mod[20];
    std::memcpy(sample, "square", 6);
    putU16BE(sample + 22, SAMPLE_BYTES / 2);
    sample[25] = 64;
    putU16BE(sample + 28, SAMPLE_BYTES / 2);
    // the other 30 samples are empty, with the customary loop length of one word
    for (int i = 1; i < 31; i++) putU16BE(&mod[20 + 30 * i + 28], 1);
    mod[950] = 1;
    mod[951] = 127;
    std::memcpy(&mod[1080], "M.K.", 4);
    putCell(mod, 0, 0, 1, 428, 0, 0);
    if (rows < 64) putCell(mod, rows - 1, 1, 0, 0, 0xD, 0);
    for (int i = 0; i < SAMPLE_BYTES; i++)
        mod[HEADER_BYTES + PATTERN_BYTES + i] = static_cast<unsigned char>(i < SAMPLE_BYTES / 2 ? 100 : -100);
    return mod;
}

class MusicHook : public ::testing::Test {
protected:
    std::vector<unsigned char> bytes;
    MusicModule *module = nullptr;
    unsigned char stream[BUFFER_BYTES];

    void SetUp() override {
        MP_HaltMusic();
        MP_HookMusicFinished(nullptr);
        MP_VolumeMusic(128);
        mp_delta = 0;
    }
    void TearDown() override {
        MP_HaltMusic();
        MP_FreeMusic(module);
    }
    void load(int rows, int loops) {
        bytes = makeModule(rows);
        module = MP_LoadMusic(bytes.data(), static_cast<int>(bytes.size()), loops);
        ASSERT_NE(module, nullptr);
    }
    void render() { MP_HookMusic(musicHookData(), stream, BUFFER_BYTES); }
    // Buffers one play of the tune takes when read straight from libmodplug, counting the short
    // read that reports its end (libmodplug pads the buffer in which a tune runs out).
    int buffersPerPlay() {
        std::vector<unsigned char> copy = makeModule(1);
        MusicModule *reference = MP_LoadMusic(copy.data(), static_cast<int>(copy.size()), 0);
        int n = 1;
        while (ModPlug_Read(reference, stream, BUFFER_BYTES) == BUFFER_BYTES && n < 1000) n++;
        MP_FreeMusic(reference);
        return n;
    }
    // buffers rendered until the music ends, at most `limit`
    int buffersUntilEnd(int limit) {
        int n = 0;
        while (MP_PlayingMusic() && n < limit) {
            render();
            n++;
        }
        return n;
    }
};

TEST_F(MusicHook, FadeInRisesOneStepPerBufferUntilTheVolume) {
    load(64, -1);
    MP_FadeInMusic(module, -1, 300);
    EXPECT_EQ(mp_fade, 1);
    for (int k = 1; k <= 127; k++) {
        render();
        ASSERT_EQ(mp_fade, 1 + k) << "after buffer " << k;
    }
    render();
    EXPECT_EQ(mp_fade, 128);
    EXPECT_EQ(ModPlug_GetMasterVolume(module), 128u);
    EXPECT_EQ(MP_PlayingMusic(), 1);
}

TEST_F(MusicHook, VolumeChangeEndsAFade) {
    load(64, -1);
    MP_FadeInMusic(module, -1, 300);
    for (int k = 0; k < 10; k++) render();
    MP_VolumeMusic(64);
    for (int k = 0; k < 10; k++) render();
    EXPECT_EQ(mp_fade, 64);
    EXPECT_EQ(mp_volume, 64);
    EXPECT_EQ(ModPlug_GetMasterVolume(module), 64u);
}

TEST_F(MusicHook, ZeroVolumeFadeInStartsNothing) {
    load(1, 0);
    MP_VolumeMusic(0);
    MP_FadeInMusic(module, -1, 300);
    EXPECT_EQ(MP_PlayingMusic(), 0);
    EXPECT_EQ(musicHookData(), nullptr);
}

struct LoopCase {
    int loops;
    int plays;
};

class MusicLoops : public MusicHook, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(MusicLoops, PlaysAsOftenAsAskedThenUnhooks) {
    load(1, 0);
    int perPlay = buffersPerPlay();
    ASSERT_GT(perPlay, 1);
    MP_PlayMusic(module, GetParam().loops);
    ASSERT_EQ(musicHookData(), module);
    EXPECT_EQ(buffersUntilEnd(1000), GetParam().plays * perPlay);
    EXPECT_EQ(MP_PlayingMusic(), 0);
    EXPECT_EQ(musicHookData(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Counts, MusicLoops,
                         ::testing::Values(LoopCase{0, 1}, LoopCase{1, 1}, LoopCase{3, 3}));

TEST_F(MusicHook, LoopsForeverWithMinusOne) {
    load(1, 0);
    int plays20 = 20 * buffersPerPlay();
    MP_PlayMusic(module, -1);
    EXPECT_EQ(buffersUntilEnd(plays20), plays20);
    EXPECT_EQ(MP_PlayingMusic(), 1);
    EXPECT_EQ(musicHookData(), module);
}

TEST_F(MusicHook, FadeOutEndsTheMusicAndLeavesTheLevelAtZero) {
    load(64, -1);
    MP_PlayMusic(module, -1);
    MP_FadeOutMusic();
    EXPECT_EQ(mp_fade, 127);
    EXPECT_EQ(buffersUntilEnd(1000), 127);
    EXPECT_EQ(mp_fade, 0);
    EXPECT_EQ(musicHookData(), nullptr);

    // until the volume is set again, a started tune ends at its first buffer
    MP_PlayMusic(module, -1);
    EXPECT_EQ(buffersUntilEnd(10), 1);
    MP_VolumeMusic(128);
    MP_PlayMusic(module, -1);
    EXPECT_EQ(buffersUntilEnd(10), 10);
}

TEST_F(MusicHook, EndCallbackReplacesTheUnhooking) {
    static int calls;
    calls = 0;
    load(1, 0);
    int perPlay = buffersPerPlay();
    MP_HookMusicFinished([] { calls++; });
    MP_PlayMusic(module, 0);
    for (int k = 0; k < perPlay; k++) render();
    EXPECT_EQ(calls, 1);
    // the callback, not the player, decides what happens to the hook
    EXPECT_EQ(MP_PlayingMusic(), 1);
}

TEST_F(MusicHook, BufferPlaysOnceAndIsReleasedByThePlayer) {
    std::vector<unsigned char> tune = makeModule(1);
    int perPlay = buffersPerPlay();
    playMusicFromBuffer(tune.data(), static_cast<int>(tune.size()), 100);
    EXPECT_EQ(mp_volume, 100);
    EXPECT_EQ(mp_fade, 100);
    EXPECT_EQ(buffersUntilEnd(1000), perPlay);
    EXPECT_EQ(musicHookData(), nullptr);

    // bytes that are no module start nothing
    std::vector<unsigned char> junk(3000, 0x55);
    playMusicFromBuffer(junk.data(), static_cast<int>(junk.size()), 100);
    EXPECT_EQ(MP_PlayingMusic(), 0);
}

struct VolumeCase {
    int percent;
    int mixer;
};

class MusicVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MusicVolume, PercentBecomesMasterVolume) {
    setMusicVolume(GetParam().percent);
    EXPECT_EQ(_mus_volume_100_, GetParam().percent);
    EXPECT_EQ(_mus_volume_, GetParam().mixer);
    EXPECT_EQ(mp_volume, GetParam().mixer);
    EXPECT_EQ(mp_fade, GetParam().mixer);
}

INSTANTIATE_TEST_SUITE_P(Scale, MusicVolume,
                         ::testing::Values(VolumeCase{15, 19}, VolumeCase{100, 128},
                                           VolumeCase{0, 0}, VolumeCase{55, 70}));

class MusicArchive : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override {
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
        std::vector<unsigned char> junk(2000, 0x41);
        ASSERT_TRUE(writeQpk(folder + "/music.qpk",
                             {{"0.solitude.mod", makeModule(1)}, {"y.jingle.mod", junk}}));
        closeArchives();
        setArchiveFolder(folder.c_str());
    }
    void TearDown() override {
        closeArchives();
        setArchiveFolder("./data");
        std::filesystem::remove_all(folder);
    }
};

TEST_F(MusicArchive, LoadsTunesByIndexAndRefusesMissingOrBrokenOnes) {
    MusicModule *title = loadMusic(0);
    EXPECT_NE(title, nullptr);
    EXPECT_EQ(mpLoops, -1);
    EXPECT_EQ(loadMusic(MUSIC_JINGLE), nullptr);
    EXPECT_EQ(loadMusic(5), nullptr);
    EXPECT_EQ(loadMusic(MUSIC_TUNES), nullptr);
    stopMusic(title);
    stopMusic(nullptr);
    EXPECT_STREQ(getMusicTitle(0), "SOLITUDE");
    EXPECT_STREQ(getMusicTitle(10), "ICE MARBLES");
}

// The whole path: the mixer's own audio thread calls the hook until the tune ends.
TEST(MusicDevice, PlaysAModuleToItsEndThroughTheMixer) {
    ASSERT_EQ(startAudio(), 0) << platformError();
    ASSERT_EQ(MP_OpenAudio(22050, 2, 1024, 8), 0) << platformError();
    std::vector<unsigned char> tune = makeModule(1);
    MusicModule *module = MP_LoadMusic(tune.data(), static_cast<int>(tune.size()), 0);
    ASSERT_NE(module, nullptr);
    MP_HookMusicFinished(nullptr);
    MP_VolumeMusic(128);
    MP_PlayMusic(module, 0);
    // generous: the tune lasts a tenth of a second
    for (int waited = 0; MP_PlayingMusic() && waited < 10000; waited += 10) platformDelay(10);
    EXPECT_EQ(MP_PlayingMusic(), 0);
    MP_CloseAudio();
    MP_FreeMusic(module);
    stopPlatform();
}

}  // namespace

// Only four-channel ProTracker modules with all their patterns reach libmodplug: its loaders of
// other formats leak or misread damaged bytes.
TEST(ModuleCheck, OnlyWholeProTrackerModulesReachThePlayer) {
    std::vector<unsigned char> good = makeModule(64);
    EXPECT_TRUE(isPlayableModule(good.data(), static_cast<int>(good.size())));
    struct Case {
        const char *what;
        std::function<void(std::vector<unsigned char> &)> spoil;
    };
    const Case cases[] = {
        {"text of another tracker format", [](std::vector<unsigned char> &m) { m.assign({'K', ':', 'K', 'K'}); }},
        {"no tag", [](std::vector<unsigned char> &m) { std::memcpy(&m[1080], "XXXX", 4); }},
        {"a song of no orders", [](std::vector<unsigned char> &m) { m[950] = 0; }},
        {"a song of 129 orders", [](std::vector<unsigned char> &m) { m[950] = 129; }},
        {"an order naming a pattern that is not there", [](std::vector<unsigned char> &m) { m[953] = 1; }},
        {"cut inside the header", [](std::vector<unsigned char> &m) { m.resize(HEADER_BYTES - 1); }},
        {"cut inside the pattern", [](std::vector<unsigned char> &m) { m.resize(HEADER_BYTES + PATTERN_BYTES - 1); }},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> m = good;
        c.spoil(m);
        EXPECT_FALSE(isPlayableModule(m.data(), static_cast<int>(m.size()))) << c.what;
        EXPECT_EQ(MP_LoadMusic(m.data(), static_cast<int>(m.size()), 1), nullptr) << c.what;
    }
    for (const char *tag : {"M!K!", "4CHN", "FLT4"}) {
        std::vector<unsigned char> m = good;
        std::memcpy(&m[1080], tag, 4);
        EXPECT_TRUE(isPlayableModule(m.data(), static_cast<int>(m.size()))) << tag;
    }
}
