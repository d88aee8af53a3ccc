#ifndef GLUMP_SFXSYNTH_SYNTH_H
#define GLUMP_SFXSYNTH_SYNTH_H

#include <cstdint>

// A sound effect is a handful of parts (an oscillator or noise source with its own pitch,
// envelope and filters) laid out on one time line, mixed, shaped and normalised.
enum {
    SYNTH_RATE = 22050,
    MAX_PARTS = 16,
    MAX_POINTS = 6,
    MAX_SAMPLES = SYNTH_RATE * 2
};

enum { WAVE_SINE = 0, WAVE_SQUARE, WAVE_TRIANGLE, WAVE_SAW, WAVE_NOISE };

// Breakpoints spread evenly over a slide; one point holds still, none switches the stage off.
struct Ramp {
    int count;
    float v[MAX_POINTS];
};

struct Part {
    int wave;
    float at, len;    // seconds
    Ramp hz;          // pitch; for noise the rate at which new random values are drawn (0 = white)
    float glide;      // seconds the pitch takes to pass its points; 0 = the whole part
    float linear;     // 1 = the pitch slides evenly in Hz instead of in octaves
    float duty;       // pulse width of the square
    float vib[2];     // vibrato rate (Hz) and depth (semitones)
    float trem[2];    // tremolo rate (Hz) and depth (0..1)
    float pulses[2];  // rate (Hz) of decaying bursts and their decay time (s)
    float jitter;     // random change of every oscillator and pulse cycle, as a fraction
    float env[4];     // attack (s), decay (s), sustain level, release (s)
    float gain;
    Ramp lp, hp, bp;  // filter cutoffs in Hz, sliding over the whole part
    float q;          // resonance of the band pass
    Ramp vowel;       // vowels as rows of the formant table, gliding from one to the next
    float seed;
};

struct Sound {
    float length;   // seconds; 0 = until the last part ends
    float drive;    // soft saturation before normalising, 1 = none
    float peakDb;   // peak level after normalising
    float fade[2];  // fade in and fade out (s)
    int partCount;
    Part parts[MAX_PARTS];
};

// Reads a description ("sound key=value ..." and "part key=value ..." lines, # comments).
// Returns 1, or 0 with a message naming the line in error.
int parseSound(const char *text, Sound *sound, char *error, int errorSize);
// Renders into samples (at most maxSamples); returns the sample count, 0 for nothing to play.
int renderSound(const Sound *sound, int16_t *samples, int maxSamples);
// 16-bit mono PCM RIFF/WAVE at SYNTH_RATE; returns 1 on success.
int writeWav(const char *path, const int16_t *samples, int count);

#endif
