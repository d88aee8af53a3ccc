#ifndef GLUMP_SOUND_MUSIC_H
#define GLUMP_SOUND_MUSIC_H

#include <atomic>
#include <cstdint>

// A tracker module as libmodplug holds it.
typedef struct _ModPlugFile MusicModule;

enum { MUSIC_TUNES = 13, MUSIC_TITLES = 11, MUSIC_LEVEL_COMPLETE = 11, MUSIC_JINGLE = 12 };

// Music volume in percent (stored in the configuration) and on the mixer's 0..128 scale.
extern int _mus_volume_100_;
extern int _mus_volume_;

// libmodplug mixing settings, applied before every load and start.
extern int mpFlags, mpChannels, mpFrequency, mpResamplingMode, mpReverbDepth, mpReverbDelay,
    mpBassAmount, mpBassRange, mpSurroundDepth, mpSurroundDelay;

// Shared with the audio thread: target volume, the volume applied now, the fade step per
// buffer and the plays left (negative: for ever).
extern std::atomic<int> mp_volume, mp_fade, mp_delta, mpLoops;

// True for the bytes of a four-channel ProTracker module with every pattern its orders name;
// nothing else is handed to libmodplug.
int isPlayableModule(const void *data, int size);
// Tune `index` from the music archive, or null; the caller ends it with stopMusic.
MusicModule *loadMusic(int index);
void stopMusic(MusicModule *module);
const char *getMusicTitle(int index);
// Plays a module image once; the player owns and frees it.
void playMusicFromBuffer(const void *data, int size, int volume);
void musicFinished();
// Sets the music volume in percent and applies it to the player.
void setMusicVolume(int percent);

// Opens the audio device for the music and the effect channels; -1 on failure.
int MP_OpenAudio(int frequency, int channels, int chunksize, int effectChannels);
void MP_CloseAudio();
MusicModule *MP_LoadMusic(const void *data, int size, int loops);
void MP_FreeMusic(MusicModule *module);
void MP_PlayMusic(MusicModule *module, int loops);
void MP_FadeInMusic(MusicModule *module, int loops, int ms);
void MP_FadeOutMusic();
void MP_HaltMusic();
int MP_PlayingMusic();
void MP_VolumeMusic(int volume);
void MP_HookMusicFinished(void (*hook)());
// The mixer's music hook: renders one buffer of `module` with fades and loops.
void MP_HookMusic(void *module, uint8_t *stream, int len);

// A percentage on the mixer's 0..128 scale, truncated: 15 % gives 19.
int mixerVolume(int percent);

// A listener hears every effect asked for and every tune started, by index (a tune not
// loaded by index reports -1). Only tests put one in; the game plays without.
enum { HEARD_EFFECT = 0, HEARD_TUNE = 1 };
typedef void (*SoundListener)(int kind, int index);
void setSoundListener(SoundListener listener);
void tellSoundListener(int kind, int index);

#endif
