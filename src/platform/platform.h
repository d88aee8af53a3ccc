#ifndef GLUMP_PLATFORM_PLATFORM_H
#define GLUMP_PLATFORM_PLATFORM_H

// The game's one door to the machine: a window that shows finished frames, the events of the
// keyboard, the pad, the mouse and the window, the audio device, and the clock. Two backends sit
// behind it, SDL 1.2 and SDL2, chosen when the build is configured; no other file of the game
// includes an SDL header. Pictures are the game's own: the backend only ever sees a finished
// frame, so every backend shows the same pixels.

#include <cstdint>

#include "platform/keys.h"

// ---- video

// A finished picture: 16-bit RGB 565 pixels, or 24-bit pixels stored blue, green, red.
struct Frame {
    const uint8_t *pixels;
    int w, h, pitch, bytesPerPixel;
};

// Starts the video subsystem; 0 on success.
int startVideo();
// Opens or reopens the output for frames of w x h at bpp (16 or 24) bits, full screen or in a
// window; 0 on success, else platformError says why.
int openOutput(int w, int h, int bpp, int fullscreen);
// 1 when openOutput with the same values would succeed.
int canOpenOutput(int w, int h, int bpp, int fullscreen);
// 1 when the backend scales every frame to its window or screen itself (whole multiples, nearest
// neighbour, centred on black): a plain doubling then costs the game nothing.
int canScaleFrames();
// How a scaling backend shows frames from the next openOutput on: a new window is windowZoom
// times the frame's size, and fill (instead of whole multiples) makes the picture as large as the
// output allows keeping its shape. A backend that cannot scale ignores both.
void setOutputScaling(int windowZoom, int fill);
// Shows the frame (of the size the output was opened for).
void presentFrame(const Frame *frame);
void setWindowTitle(const char *title);
void hideMouseCursor();
// The backend's last error text.
const char *platformError();
// Shuts everything down; the last call of the game.
void stopPlatform();

// ---- events

enum {
    EVENT_NONE = 0,
    EVENT_KEY_DOWN,     // key: the game's key number (keys.h), mod: KEYMOD_ bits
    EVENT_KEY_UP,
    EVENT_MOUSE_DOWN,   // button 1 left, 2 middle, 3 right; x, y in output pixels (a frame
                        // the backend doubles counts as doubled)
    EVENT_PAD_AXIS,     // axis, value -32768..32767
    EVENT_PAD_HAT,      // value: HAT_ bits
    EVENT_PAD_DOWN,     // button
    EVENT_PAD_UP,
    EVENT_QUIT,         // the window was closed
    EVENT_FOCUS_LOST,   // the window lost the input focus, or the pad was pulled out
    EVENT_FOCUS_GAINED
};

enum { HAT_CENTERED = 0, HAT_UP = 1, HAT_RIGHT = 2, HAT_DOWN = 4, HAT_LEFT = 8 };

struct InputEvent {
    int type;
    int key, mod;
    int button, axis, value;
    int x, y;
};

// The next pending event; 0 when there is none.
int pollPlatformEvent(InputEvent *event);
// Lets the backend read the devices without taking events (while waiting for a release).
void pumpPlatformEvents();

// ---- the pad (the first joystick or game controller)

// Opens the first pad when there is one; a missing pad or joystick subsystem is no error.
void openPad();
// A file of controller mappings (gamecontrollerdb.txt lines) for openPad to add to SDL's own;
// call it before openPad. A missing file is no error, a faulty line is named and skipped.
// SDL 1.2 has no such database and ignores it.
void addPadMappings(const char *path);
void closePad();
int hasPad();
// 1 while any button of the pad is held.
int padButtonHeld();

// ---- audio: signed 16-bit samples, stereo, with effect channels and one music hook

typedef void (*MusicHook)(void *udata, uint8_t *stream, int len);
struct Sample;

// Starts the audio subsystem; 0 on success.
int startAudio();
// Opens the audio device; 0 on success, else platformError says why. *gotFrequency and
// *gotChannels tell what the device really plays.
int openAudio(int frequency, int channels, int chunkSamples, int effectChannels,
              int *gotFrequency, int *gotChannels);
void closeAudio();
// The hook renders music into every buffer the device plays; null stops it.
void setMusicHook(MusicHook hook, void *udata);
void *musicHookData();
// Keeps the audio thread out while shared state changes.
void lockAudio();
void unlockAudio();
// A RIFF WAVE image the caller has checked; null when the device cannot take it.
Sample *loadSample(const uint8_t *wav, int size);
void freeSample(Sample *sample);
// Plays once on the first free channel; -1 when every channel is busy.
int playSample(Sample *sample);
// Volume 0..128 of every effect channel.
void setEffectsVolume(int volume);
// The volume one channel plays at, or with -1 the average of all (for tests).
int effectsVolume(int channel);
// The channels still playing, and their samples' lengths in bytes (for tests).
int samplesPlaying();
int playingSampleBytes(int channel);
void haltSamples();
// Pauses or resumes the whole device (for tests).
void pauseAudio(int paused);

// ---- the clock

// Milliseconds since the platform started.
uint32_t platformTicks();
void platformDelay(int milliseconds);

#endif
