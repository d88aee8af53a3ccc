// Module music: tunes from the music archive, rendered by libmodplug straight into the mixer's
// output through its music hook. The hook runs on the audio thread, one call per buffer, and
// steps fades, restarts loops and ends the music there; it shares only atomics with the game.
#include "sound/music.h"

#include <libmodplug/modplug.h>

#include <cstdlib>
#include <cstring>

#include "gfx/archive.h"
#include "platform/platform.h"

enum { MASTER_VOLUME_MAX = 128, SAMPLE_BITS = 16 };

static SoundListener listener = nullptr;

int _mus_volume_100_ = 100;
int _mus_volume_ = 0;

int mpFlags = MODPLUG_ENABLE_OVERSAMPLING | MODPLUG_ENABLE_NOISE_REDUCTION;
int mpChannels = 2;
int mpFrequency = 22050;
int mpResamplingMode = MODPLUG_RESAMPLE_LINEAR;
int mpReverbDepth = 0;
int mpReverbDelay = 0;
int mpBassAmount = 0;
int mpBassRange = 0;
int mpSurroundDepth = 0;
int mpSurroundDelay = 0;

std::atomic<int> mp_volume{MASTER_VOLUME_MAX};
std::atomic<int> mp_fade{MASTER_VOLUME_MAX};
std::atomic<int> mp_delta{0};
std::atomic<int> mpLoops{0};

typedef void (*MusicEnd)();

// Written by the game, cleared by the hook when the music ends.
static std::atomic<MusicModule *> mp_music{nullptr};
static std::atomic<MusicEnd> mp_hook{nullptr};
static std::atomic<MusicModule *> musBuf{nullptr};
// the module loadMusic made last, so that its start can be told by index
static MusicModule *lastLoaded = nullptr;
static int lastLoadedIndex = -1;

static const char *const musix[MUSIC_TUNES] = {
    "0.solitude",    "1.agameoffun",    "2.insanityofme", "3.semicircles", "4.wedoitlive",
    "5.chipmachine", "6.yetidance",     "7.chipmycarrot", "8.cashiscash",  "9.bunnyrun",
    "10.icemarbles", "x.levelcomplete", "y.jingle"};

static const char *const musix_titles[MUSIC_TITLES] = {
    "SOLITUDE",   "A GAME OF FUN",  "INSANITY OF ME", "SEMICIRCLES", "WE DO IT LIVE", "CHIPMACHINE",
    "YETI DANCE", "CHIP MY CARROT", "CASH IS CASH",   "BUNNY RUN",   "ICE MARBLES"};

static void applySettings() {
    ModPlug_Settings s;
    ModPlug_GetSettings(&s);
    s.mFlags = mpFlags;
    s.mChannels = mpChannels;
    s.mBits = SAMPLE_BITS;
    s.mFrequency = mpFrequency;
    s.mResamplingMode = mpResamplingMode;
    s.mReverbDepth = mpReverbDepth;
    s.mReverbDelay = mpReverbDelay;
    s.mBassAmount = mpBassAmount;
    s.mBassRange = mpBassRange;
    s.mSurroundDepth = mpSurroundDepth;
    s.mSurroundDelay = mpSurroundDelay;
    ModPlug_SetSettings(&s);
}

enum {
    MOD_HEADER = 1084,       // title, 31 sample headers, song length, restart, 128 orders, tag
    MOD_SONG_LENGTH = 950,
    MOD_ORDERS = 952,
    MOD_ORDER_COUNT = 128,
    MOD_TAG = 1080,
    MOD_PATTERN_BYTES = 1024  // 64 rows of 4 channels of 4 bytes
};

// Our tunes are four-channel ProTracker modules. libmodplug guesses the format of whatever it is
// given and some of its other loaders leak or misread damaged input, so nothing else reaches it:
// the tag, a song length of 1..128 and every pattern the orders name must be there.
int isPlayableModule(const void *data, int size) {
    static const char *const TAGS[] = {"M.K.", "M!K!", "4CHN", "FLT4"};
    const unsigned char *bytes = static_cast<const unsigned char *>(data);
    if (!bytes || size < MOD_HEADER) return 0;
    bool tagged = false;
    for (const char *tag : TAGS) tagged |= std::memcmp(bytes + MOD_TAG, tag, 4) == 0;
    int length = bytes[MOD_SONG_LENGTH];
    if (!tagged || length < 1 || length > MOD_ORDER_COUNT) return 0;
    int patterns = 0;
    for (int i = 0; i < MOD_ORDER_COUNT; i++)
        if (bytes[MOD_ORDERS + i] + 1 > patterns) patterns = bytes[MOD_ORDERS + i] + 1;
    return size >= MOD_HEADER + patterns * MOD_PATTERN_BYTES;
}

// libmodplug's settings and mixer state are global: change them only while no buffer renders.
static MusicModule *loadModule(const void *data, int size) {
    if (!isPlayableModule(data, size)) return nullptr;
    lockAudio();
    applySettings();
    MusicModule *module = ModPlug_Load(data, size);
    unlockAudio();
    return module;
}

static void applySettingsLocked() {
    lockAudio();
    applySettings();
    unlockAudio();
}

// Rewinds the module at `volume` and hands it to the mixer.
static void startModule(MusicModule *module, int volume) {
    lockAudio();
    ModPlug_SetMasterVolume(module, volume);
    ModPlug_Seek(module, 0);
    // stored before hooking, so an end reached in the very first buffer is not undone
    mp_music = module;
    setMusicHook(MP_HookMusic, module);
    unlockAudio();
    tellSoundListener(HEARD_TUNE, module == lastLoaded ? lastLoadedIndex : -1);
}

static void unhookMusic() {
    setMusicHook(nullptr, nullptr);
    mp_music = nullptr;
}

int MP_OpenAudio(int frequency, int channels, int chunksize, int effectChannels) {
    mpFrequency = frequency;
    mpChannels = channels;
    // render at the rate the device really runs at, or the tunes would play at the wrong pitch
    return openAudio(frequency, channels, chunksize, effectChannels, &mpFrequency, &mpChannels);
}

void MP_CloseAudio() { closeAudio(); }

MusicModule *MP_LoadMusic(const void *data, int size, int loops) {
    mpLoops = loops;
    return loadModule(data, size);
}

void MP_FreeMusic(MusicModule *module) {
    if (module) ModPlug_Unload(module);
}

void MP_PlayMusic(MusicModule *module, int loops) {
    if (!module) return;
    mpLoops = loops;
    applySettingsLocked();
    startModule(module, mp_fade);
}

void MP_FadeInMusic(MusicModule *module, int loops, int) {
    // silence has nothing to fade in to
    if (!module || mp_volume <= 0) return;
    mp_delta = 1;
    mpLoops = loops;
    mp_fade = 1;
    applySettingsLocked();
    startModule(module, 1);
}

void MP_FadeOutMusic() {
    mp_fade = mp_volume - 1;
    mp_delta = -1;
}

void MP_HaltMusic() { unhookMusic(); }

int MP_PlayingMusic() { return mp_music != nullptr ? 1 : 0; }

void MP_VolumeMusic(int volume) {
    // the module may be mid-render on the audio thread
    lockAudio();
    MusicModule *module = mp_music;
    if (module) ModPlug_SetMasterVolume(module, volume);
    mp_volume = volume;
    mp_fade = volume;
    unlockAudio();
}

void MP_HookMusicFinished(void (*hook)()) { mp_hook = hook; }

static void endMusic() {
    MusicEnd hook = mp_hook;
    if (hook)
        hook();
    else
        unhookMusic();
}

void MP_HookMusic(void *udata, uint8_t *stream, int len) {
    MusicModule *module = static_cast<MusicModule *>(udata);
    int fade = mp_fade;
    if (fade != mp_volume && fade > 0) {
        int next = fade + mp_delta;
        // a volume set by the game meanwhile wins over this step
        if (mp_fade.compare_exchange_strong(fade, next)) ModPlug_SetMasterVolume(module, next);
    }
    int produced = ModPlug_Read(module, stream, len);
    int fadedOut = mp_fade == 0 && mp_volume > 0;
    if (!fadedOut && produced == len) return;
    int loops = mpLoops;
    if (loops > 0) loops = --mpLoops;
    if (loops != 0 && produced < len) {
        // the rest of this buffer stays silent; the next one starts the tune again
        ModPlug_Seek(module, 0);
        return;
    }
    endMusic();
}

MusicModule *loadMusic(int index) {
    if (index < 0 || index >= MUSIC_TUNES) return nullptr;
    int32_t size = 0;
    unsigned char *data = loadQPKFile(QPK_MUSIC, musix[index], "mod", &size);
    if (!data) return nullptr;
    mpLoops = -1;
    MusicModule *module = loadModule(data, size);
    std::free(data);
    lastLoaded = module;
    lastLoadedIndex = index;
    return module;
}

void stopMusic(MusicModule *module) {
    if (!module) return;
    mp_hook = nullptr;
    unhookMusic();
    if (module == lastLoaded) lastLoaded = nullptr;
    ModPlug_Unload(module);
}

const char *getMusicTitle(int index) {
    return index >= 0 && index < MUSIC_TITLES ? musix_titles[index] : "";
}

void musicFinished() {
    MusicModule *module = musBuf.exchange(nullptr);
    if (!module) return;
    mp_hook = nullptr;
    unhookMusic();
    ModPlug_Unload(module);
}

void playMusicFromBuffer(const void *data, int size, int volume) {
    MusicModule *previous = musBuf.exchange(nullptr);
    if (previous) mp_hook = nullptr;
    unhookMusic();
    if (previous) ModPlug_Unload(previous);
    mpLoops = 1;
    MusicModule *module = loadModule(data, size);
    // bytes libmodplug cannot read play nothing
    if (!module) return;
    musBuf = module;
    mp_hook = musicFinished;
    mp_volume = volume;
    mp_fade = volume;
    applySettingsLocked();
    startModule(module, volume);
}

void setMusicVolume(int percent) {
    _mus_volume_100_ = percent;
    _mus_volume_ = mixerVolume(percent);
    MP_VolumeMusic(_mus_volume_);
}

int mixerVolume(int percent) { return percent * MASTER_VOLUME_MAX / 100; }

void setSoundListener(SoundListener l) { listener = l; }

void tellSoundListener(int kind, int index) {
    if (listener) listener(kind, index);
}
