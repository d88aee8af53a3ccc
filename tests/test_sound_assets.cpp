// The shipped sound archive: every effect the game asks for is there and decodes through the
// mixer the way the game opens it, short, unclipped and without clicks at its ends.
#include "gfx/archive.h"
#include "sound/sfx.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

static const char *const SOUND_NAMES[SFX_COUNT] = {
    "klonk", "krack", "aj", "blubb", "jipie", "chew", "knirk",
    "tada", "trdoor", "boink", "bat", "klack", "splash", "boo",
};

class SoundArchive : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
        openArchives();
    }
    static void TearDownTestSuite() {
        closeArchives();
        Mix_CloseAudio();
        SDL_Quit();
    }
};

TEST_P(SoundArchive, EntryIsShortMonoPcmThatTheMixerPlays) {
    const char *name = SOUND_NAMES[GetParam()];
    int32_t size = 0;
    unsigned char *data = loadQPKFile(QPK_SOUND, name, "wav", &size);
    ASSERT_NE(data, nullptr) << name << ".wav missing from data/sound.qpk";

    SDL_AudioSpec wav;
    Uint8 *raw = nullptr;
    Uint32 rawLength = 0;
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromMem(data, size), 1, &wav, &raw, &rawLength), nullptr);
    EXPECT_EQ(wav.freq, 22050);
    EXPECT_EQ(wav.format, AUDIO_S16LSB);
    EXPECT_EQ(wav.channels, 1);
    SDL_FreeWAV(raw);
    // the check the game makes before the mixer sees an effect lets every one of ours through
    EXPECT_EQ(isPlayableWav(data, size), 1) << name;

    Mix_Chunk *chunk = Mix_LoadWAV_RW(SDL_RWFromMem(data, size), 1);
    std::free(data);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    // the device holds 16-bit stereo frames
    const Sint16 *frames = (const Sint16 *)chunk->abuf;
    int count = (int)(chunk->alen / 4);
    double seconds = count / 22050.0;
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 1.2);
    ASSERT_GT(count, 0);

    int peak = 0;
    for (int i = 0; i < count * 2; i++) peak = std::max(peak, std::abs((int)frames[i]));
    EXPECT_GT(peak, 23000) << "too quiet to carry at the default effect volume";
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_LT(std::abs((int)frames[0]), 200) << "clicks as it starts";
    EXPECT_LT(std::abs((int)frames[count * 2 - 1]), 200) << "clicks as it ends";
    Mix_FreeChunk(chunk);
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
