// Instrument synthesis. Pitched voices are sums of harmonics evaluated on an exact grid of
// `cycle` samples per period, so a loop of whole periods joins without a click; an
// attack/decay envelope lives in the head before the loop. Drums are short one-shots made
// from swept sines, metallic squares and noise.
#include "synth.h"

#include "portmath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

static const double PI = 3.14159265358979323846;
static const int REFERENCE_NOTE = 12;  // C-2: envelope times are measured at its rate
static const double PEAK = 124.0;      // a little headroom under the 8-bit limit

static const char *const WAVE_NAMES[WAVE_COUNT] = {
    "pulse", "triangle", "saw", "sine", "fm", "kick", "snare", "hat", "clap",
};

// A chord voice sounds its members as harmonics of one long period, so the whole chord
// loops cleanly; members are in just intonation, the first is the root.
struct ChordShape {
    const char *name;
    int members[4];
};

static const ChordShape CHORDS[] = {
    {"none", {1}},           {"major", {4, 5, 6}},        {"minor", {10, 12, 15}},
    {"maj7", {8, 10, 12, 15}}, {"min7", {10, 12, 15, 18}}, {"dom7", {20, 25, 30, 36}},
    {"sus4", {6, 8, 9}},     {"sus2", {8, 9, 12}},         {"fifth", {2, 3}},
    {"add9", {8, 10, 12, 18}},
};

int findChord(const std::string &name) {
    for (size_t i = 0; i < sizeof CHORDS / sizeof CHORDS[0]; i++)
        if (name == CHORDS[i].name) return (int)i;
    return -1;
}

int findWave(const std::string &name) {
    for (int i = 0; i < WAVE_COUNT; i++)
        if (name == WAVE_NAMES[i]) return i;
    return -1;
}

bool isDrumWave(int wave) {
    return wave >= WAVE_KICK;
}

int voiceBasePitch(const Voice &v) {
    // cycle 32 at C-1 (4143 Hz / 32 = 129.5 Hz) is C3; halving the cycle raises an octave
    return 48 + (int)std::lround(12.0 * portableLog2(32.0 / v.cycle));
}

// Deterministic noise, so every build makes the same bytes.
static uint32_t noiseState;

static double nextNoise() {
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    return (noiseState & 0xFFFF) / 32767.5 - 1.0;
}

// Harmonic h of the waveform at phase (cycles); pulse width `duty` in 0..1.
static double harmonic(int wave, int h, double phase, double duty) {
    double a = 2.0 * PI * h * phase;
    switch (wave) {
    case WAVE_PULSE: return 4.0 / (h * PI) * portableSin(h * PI * duty) * portableCos(a - h * PI * duty);
    case WAVE_SAW: return -2.0 / (h * PI) * portableSin(a);
    case WAVE_TRIANGLE:
        if (h % 2 == 0) return 0.0;
        return 8.0 / (PI * PI * h * h) * ((h / 2) % 2 ? -1.0 : 1.0) * portableSin(a);
    default: return h == 1 ? portableSin(a) : 0.0;
    }
}

// One oscillator at `phase` periods of the chord's root; `limit` is the highest frequency
// kept, in harmonics of the root.
static double oscillator(const Voice &v, double limit, double phase, double duty, double fmIndex) {
    if (v.wave == WAVE_FM) return portableSin(2.0 * PI * phase + fmIndex * portableSin(2.0 * PI * v.ratio * phase));
    const ChordShape &chord = CHORDS[v.chord];
    double sum = 0.0;
    for (int m : chord.members) {
        if (m == 0) break;
        double ratio = (double)m / chord.members[0];
        for (int h = 1; h * ratio <= limit; h++) sum += harmonic(v.wave, h, phase * ratio, duty);
    }
    return sum;
}

// Falls from 1 to exactly 0 over `length` samples, shaped like an exponential decay.
static double fall(double t, double length) {
    if (length <= 0.0 || t >= length) return 0.0;
    const double floor = portableExp(-5.0);
    return (portableExp(-5.0 * t / length) - floor) / (1.0 - floor);
}

static double triangleLfo(double position) {
    double x = position - std::floor(position);
    return x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
}

static std::vector<double> renderPitched(const Voice &v, int &loopStart, int &loopLength) {
    double rate = noteRate(REFERENCE_NOTE);
    int root = CHORDS[v.chord].members[0];
    int n = v.cycle * root;  // samples in one period of the whole chord
    double attack = v.attack * rate / 1000.0;
    double decay = v.decay * rate / 1000.0;
    int head = (int)std::ceil((attack + decay) / n) * n;
    bool looped = v.sustain > 0;
    int loop = looped ? n * v.loopCycles : 0;
    double limit = v.cycle / 2.0 - 1.0;
    if (v.harmonics > 0 && v.harmonics < limit) limit = v.harmonics;
    double level = v.sustain / 100.0;

    std::vector<double> out(head + loop);
    for (int i = 0; i < head + loop; i++) {
        double t = i < head ? i : head;  // the loop holds the envelope where the head ends
        double env = t < attack ? t / attack : level + (1.0 - level) * fall(t - attack, decay);
        double sweep = loop ? (double)i / loop : 0.0;
        double duty = (v.duty + v.pwm * triangleLfo(sweep)) / 100.0;
        double fmIndex = v.index / 10.0 * (0.3 + 0.7 * fall(t, attack + decay));
        double phase = (double)i * root / n;
        double x = oscillator(v, limit, phase, duty, fmIndex);
        if (v.detune && loop) {
            double phase2 = (double)i * root * (v.loopCycles + v.detune) / loop;
            x = 0.5 * (x + oscillator(v, limit, phase2, duty, fmIndex));
        }
        out[i] = env * x;
    }
    loopStart = head;
    loopLength = loop;
    return out;
}

static std::vector<double> renderKick(const Voice &v, double rate) {
    int length = (int)(v.decay * rate / 1000.0);
    std::vector<double> out(length);
    double phase = 0.0;
    for (int i = 0; i < length; i++) {
        double t = i / rate;
        double f = v.endPitch + (v.pitch - v.endPitch) * portableExp(-t * 1000.0 / v.sweep);
        phase += f / rate;
        double click = t < 0.003 ? v.noise / 100.0 * nextNoise() : 0.0;
        out[i] = portableExp(-6.9 * i / length) * (portableSin(2.0 * PI * phase) + click);
    }
    return out;
}

static std::vector<double> renderSnare(const Voice &v, double rate) {
    int length = (int)(v.decay * rate / 1000.0);
    std::vector<double> out(length);
    double phase = 0.0, low = 0.0;
    double mix = v.noise / 100.0;
    for (int i = 0; i < length; i++) {
        double t = i / rate;
        double f = v.endPitch + (v.pitch - v.endPitch) * portableExp(-t * 1000.0 / v.sweep);
        phase += f / rate;
        double tone = portableSin(2.0 * PI * phase) * portableExp(-t * 1000.0 / (v.decay / 4.0));
        double raw = nextNoise();
        low += 0.35 * (raw - low);  // takes the fizz off the top of the noise
        double hiss = (raw - 0.5 * low) * portableExp(-6.9 * i / length);
        out[i] = (1.0 - mix) * tone + mix * hiss;
    }
    return out;
}

static std::vector<double> renderHat(const Voice &v, double rate) {
    // six detuned squares give the metal, noise the air; a double difference keeps only highs
    static const double RATIOS[6] = {1.0, 1.4828, 1.8003, 2.5464, 2.6304, 3.8968};
    int length = (int)(v.decay * rate / 1000.0);
    std::vector<double> out(length);
    double phases[6] = {0};
    double prev = 0.0, prev2 = 0.0;
    double mix = v.noise / 100.0;
    for (int i = 0; i < length; i++) {
        double metal = 0.0;
        for (int k = 0; k < 6; k++) {
            phases[k] += v.pitch * RATIOS[k] / rate;
            metal += phases[k] - std::floor(phases[k]) < 0.5 ? 1.0 : -1.0;
        }
        double x = (1.0 - mix) * metal / 6.0 + mix * nextNoise();
        double hp = x - 2.0 * prev + prev2;
        prev2 = prev;
        prev = x;
        out[i] = hp * portableExp(-6.9 * i / length);
    }
    return out;
}

static std::vector<double> renderClap(const Voice &v, double rate) {
    // noise through a band-pass around `pitch` Hz (a state-variable filter)
    int length = (int)(v.decay * rate / 1000.0);
    std::vector<double> out(length);
    double f = 2.0 * portableSin(PI * std::fmin(v.pitch, rate / 6.0) / rate);
    double low = 0.0, band = 0.0;
    for (int i = 0; i < length; i++) {
        double t = i / rate;
        // three quick slaps, then the room
        double burst = std::fmod(t, 0.011) < 0.005 && t < 0.033 ? 1.0 : 0.0;
        double room = t >= 0.022 ? portableExp(-6.9 * i / length) : 0.0;
        double high = nextNoise() - low - 0.7 * band;
        band += f * high;
        low += f * band;
        out[i] = band * (burst > room ? burst : room);
    }
    return out;
}

static std::vector<double> renderDrum(const Voice &v) {
    double rate = noteRate(v.note);
    switch (v.wave) {
    case WAVE_KICK: return renderKick(v, rate);
    case WAVE_SNARE: return renderSnare(v, rate);
    case WAVE_HAT: return renderHat(v, rate);
    default: return renderClap(v, rate);
    }
}

static void checkVoice(const std::string &name, const Voice &v) {
    bool cycleOk = v.cycle == 8 || v.cycle == 16 || v.cycle == 32 || v.cycle == 64 || v.cycle == 128;
    if (v.wave < 0 || v.wave >= WAVE_COUNT) throw std::runtime_error(name + ": unknown wave");
    if (v.chord && (v.wave == WAVE_FM || isDrumWave(v.wave))) throw std::runtime_error(name + ": only plain waves make chords");
    if (!isDrumWave(v.wave) && !cycleOk) throw std::runtime_error(name + ": cycle must be 8, 16, 32, 64 or 128");
    if (v.loopCycles < 1 || v.sustain < 0 || v.sustain > 100 || v.attack < 0 || v.decay < 0)
        throw std::runtime_error(name + ": envelope or loop out of range");
    if (isDrumWave(v.wave) && (v.decay < 5 || v.sweep < 1 || v.note < 0 || v.note >= MOD_NOTES))
        throw std::runtime_error(name + ": drum needs decay >= 5 ms, sweep >= 1 ms and a note in C-1..B-3");
    if (v.volume < 0 || v.volume > 64) throw std::runtime_error(name + ": volume must be 0..64");
}

ModSample synthesizeVoice(const std::string &name, const Voice &v) {
    checkVoice(name, v);
    noiseState = 0x9E3779B9u;
    for (char c : name) noiseState = noiseState * 31u + (uint8_t)c;
    if (noiseState == 0) noiseState = 1;

    int loopStart = 0, loopLength = 0;
    std::vector<double> wave = isDrumWave(v.wave) ? renderDrum(v) : renderPitched(v, loopStart, loopLength);
    double peak = 0.0;
    for (double x : wave) peak = std::fmax(peak, std::fabs(x));
    double gain = peak > 0.0 ? PEAK / peak : 0.0;

    ModSample s;
    s.name = name.substr(0, 22);
    s.volume = v.volume;
    s.loopStart = loopStart;
    s.loopLength = loopLength;
    s.data.resize((wave.size() + 1) & ~(size_t)1, 0);
    for (size_t i = 0; i < wave.size(); i++) s.data[i] = (int8_t)std::lround(wave[i] * gain);
    if (loopLength == 0 && s.data.size() >= 2) s.data[0] = s.data[1] = 0;
    if (s.data.empty()) s.data.assign(2, 0);
    return s;
}
