#ifndef MODCOMPOSE_SYNTH_H
#define MODCOMPOSE_SYNTH_H

// Instrument recipes and the synthesiser that turns one into a module sample.
#include <string>

#include "modfile.h"

enum VoiceWave {
    WAVE_PULSE, WAVE_TRIANGLE, WAVE_SAW, WAVE_SINE, WAVE_FM,  // pitched
    WAVE_KICK, WAVE_SNARE, WAVE_HAT, WAVE_CLAP,               // drums
    WAVE_COUNT
};

// One instrument. Pitched waves repeat every `cycle` samples, so a pitched voice played
// at C-2 sounds at noteRate(C-2) / cycle Hz; times are measured at that rate. Drums are
// made at the rate of the note they are played at.
struct Voice {
    int wave = WAVE_PULSE;
    int cycle = 32;       // samples per period: 16, 32, 64 or 128
    int loopCycles = 1;   // periods in the sustain loop
    int duty = 50;        // pulse width in percent
    int pwm = 0;          // pulse width swing in percent, one sweep per loop
    int detune = 0;       // a second oscillator runs this many extra periods per loop
    int harmonics = 0;    // highest harmonic kept; 0 keeps all the period can hold
    int ratio = 1;        // fm: modulator frequency / carrier frequency
    int index = 0;        // fm: modulation index in tenths at the attack
    int attack = 2;       // ms
    int decay = 300;      // ms from the peak to the sustain level (or to silence)
    int sustain = 50;     // percent of the peak held by the loop; 0 plays once
    int pitch = 150;      // drums: start frequency in Hz
    int endPitch = 50;    // drums: end frequency in Hz
    int sweep = 40;       // drums: ms of the pitch fall
    int noise = 50;       // drums: share of noise in percent
    int volume = 40;      // module volume 0..64
    int note = 24;        // drums: note index they are played at (C-3)
    int chord = 0;        // pitched: CHORD_* row; the written note is the chord's root
};

// Returns the wave id of a name like "pulse", or -1.
int findWave(const std::string &name);

// Returns the chord row of a name like "minor" (0 is a single note), or -1.
int findChord(const std::string &name);

bool isDrumWave(int wave);

// Written pitch (MIDI number, C4 = 60) that plays on note C-1 with this voice.
int voiceBasePitch(const Voice &v);

ModSample synthesizeVoice(const std::string &name, const Voice &v);

#endif
