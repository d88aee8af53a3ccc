// Sound effects: short WAV samples from the sound archive, each played once on a free channel.
#include "sound/sfx.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/error.h"
#include "gfx/archive.h"
#include "platform/platform.h"
#include "sound/music.h"

enum {
    AUDIO_FREQUENCY = 22050,
    AUDIO_CHANNELS = 2,
    AUDIO_CHUNK = 1024,
    EFFECT_CHANNELS = 16
};

int _sfx_volume_100_ = 15;
int _sfx_volume_ = 0;

static const char *const snd_name[SFX_COUNT] = {
    "klonk", "krack", "aj",  "blubb", "jipie", "chew",   "knirk",
    "tada",  "trdoor", "boink", "bat", "klack", "splash", "boo"};
static Sample *snd_data[SFX_COUNT];

int openSound() {
    return MP_OpenAudio(AUDIO_FREQUENCY, AUDIO_CHANNELS, AUDIO_CHUNK, EFFECT_CHANNELS) < 0 ? -1 : 0;
}

void closeSound() { MP_CloseAudio(); }

// What the sample loader and the mixer's converters are trusted with: a RIFF WAVE file of PCM
// samples whose chunks all lie inside the entry, walked as SDL walks it. Before its "fmt " chunk
// SDL skips only "fact" and "LIST" chunks, and it reads every chunk into a buffer of the size
// the chunk claims.
enum {
    WAV_HEADER = 12,
    CHUNK_HEADER = 8,
    FMT_SIZE = 16,
    PCM = 1,
    MIN_RATE = 4000,
    MAX_RATE = 96000
};

static uint32_t readLE(const unsigned char *p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

static bool isTag(const unsigned char *p, const char *tag) { return std::memcmp(p, tag, 4) == 0; }

static bool isPlayableFormat(const unsigned char *fmt) {
    uint32_t channels = readLE(fmt + 2, 2), rate = readLE(fmt + 4, 4), bits = readLE(fmt + 14, 2);
    return readLE(fmt, 2) == PCM && (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
           rate >= MIN_RATE && rate <= MAX_RATE;
}

int isPlayableWav(const unsigned char *data, int32_t size) {
    if (size < WAV_HEADER || !isTag(data, "RIFF") || !isTag(data + 8, "WAVE")) return 0;
    bool formatSeen = false;
    for (int32_t at = WAV_HEADER; size - at >= CHUNK_HEADER;) {
        const unsigned char *chunk = data + at;
        uint32_t length = readLE(chunk + 4, 4);
        if (length > static_cast<uint32_t>(size - at - CHUNK_HEADER)) return 0;
        if (formatSeen && isTag(chunk, "data")) return 1;
        if (!formatSeen && isTag(chunk, "fmt ")) {
            if (length < FMT_SIZE || !isPlayableFormat(chunk + CHUNK_HEADER)) return 0;
            formatSeen = true;
        } else if (!formatSeen && !isTag(chunk, "fact") && !isTag(chunk, "LIST")) {
            return 0;
        }
        at += CHUNK_HEADER + static_cast<int32_t>(length);
    }
    return 0;
}

void decodeSFX(int index, const unsigned char *data, int32_t size) {
    freeSFX(index);
    // a sample that does not decode leaves a silent slot rather than stopping the game
    if (isPlayableWav(data, size))
        snd_data[index] = loadSample(data, size);
}

void loadSFX() {
    for (int i = 0; i < SFX_COUNT; i++) {
        int32_t size = 0;
        unsigned char *data = loadQPKFile(QPK_SOUND, snd_name[i], "wav", &size);
        if (!data) error("Can't load sound file", snd_name[i]);
        decodeSFX(i, data, size);
        std::free(data);
    }
}

static int isSound(int index) { return index >= 0 && index < SFX_COUNT; }

// with every channel busy the sound is simply dropped
void playSFX(int index) {
    tellSoundListener(HEARD_EFFECT, index);
    if (isSound(index) && snd_data[index])
        playSample(snd_data[index]);
}

void freeSFX(int index) {
    if (!isSound(index) || !snd_data[index]) return;
    freeSample(snd_data[index]);
    snd_data[index] = nullptr;
}

void setSfxVolume(int percent) {
    _sfx_volume_100_ = percent;
    _sfx_volume_ = mixerVolume(percent);
    setEffectsVolume(_sfx_volume_);
}
