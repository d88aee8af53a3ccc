// The effect synthesizer: parses a description, renders its parts onto one time line and
// writes the result as a 16-bit mono WAV file.
#include "synth.h"

#include "portmath.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static const float PI = 3.14159265358979f;

// ---- descriptions ----------------------------------------------------------------------

enum { FIELD_NUMBERS, FIELD_RAMP, FIELD_WAVE, FIELD_VOWELS };

// Ties a key in a description line to where its value goes: offset is a byte position inside a
// Part or Sound, and kind picks how parseValue reads the text.
struct Field {
    const char *key;
    int kind;
    int count;  // how many numbers a FIELD_NUMBERS takes
    size_t offset;
};

// parseFields looks keys up by name, so order here does not matter; a key given twice on one line
// keeps its last value.
static const Field PART_FIELDS[] = {
    {"wave", FIELD_WAVE, 0, offsetof(Part, wave)},
    {"at", FIELD_NUMBERS, 1, offsetof(Part, at)},
    {"len", FIELD_NUMBERS, 1, offsetof(Part, len)},
    {"hz", FIELD_RAMP, 0, offsetof(Part, hz)},
    {"glide", FIELD_NUMBERS, 1, offsetof(Part, glide)},
    {"linear", FIELD_NUMBERS, 1, offsetof(Part, linear)},
    {"duty", FIELD_NUMBERS, 1, offsetof(Part, duty)},
    {"vib", FIELD_NUMBERS, 2, offsetof(Part, vib)},
    {"trem", FIELD_NUMBERS, 2, offsetof(Part, trem)},
    {"pulses", FIELD_NUMBERS, 2, offsetof(Part, pulses)},
    {"jitter", FIELD_NUMBERS, 1, offsetof(Part, jitter)},
    {"env", FIELD_NUMBERS, 4, offsetof(Part, env)},
    {"gain", FIELD_NUMBERS, 1, offsetof(Part, gain)},
    {"lp", FIELD_RAMP, 0, offsetof(Part, lp)},
    {"hp", FIELD_RAMP, 0, offsetof(Part, hp)},
    {"bp", FIELD_RAMP, 0, offsetof(Part, bp)},
    {"q", FIELD_NUMBERS, 1, offsetof(Part, q)},
    {"vowel", FIELD_VOWELS, 0, offsetof(Part, vowel)},
    {"seed", FIELD_NUMBERS, 1, offsetof(Part, seed)},
};

// Each sound line writes into the same Sound, so a later sound line overwrites earlier values key
// by key.
static const Field SOUND_FIELDS[] = {
    {"length", FIELD_NUMBERS, 1, offsetof(Sound, length)},
    {"drive", FIELD_NUMBERS, 1, offsetof(Sound, drive)},
    {"peak", FIELD_NUMBERS, 1, offsetof(Sound, peakDb)},
    {"fade", FIELD_NUMBERS, 2, offsetof(Sound, fade)},
};

// parseValue stores the index of the matched name and oscillate compares it with the WAVE_
// constants, so this order has to match theirs.
static const char *const WAVE_NAMES[] = {"sine", "square", "triangle", "saw", "noise"};

// Formant frequencies of a small, bright cartoon voice; the vowel letters index this table.
struct Vowel {
    char letter;
    float hz[3];
};

static const Vowel VOWELS[] = {
    {'a', {900, 1350, 2800}},
    {'e', {550, 2100, 2900}},
    {'i', {330, 2600, 3300}},
    {'o', {560, 950, 2700}},
    {'u', {360, 820, 2500}},
};
// Bandwidth in Hz of each formant; shapeVowel sets Q to centre over width, so the first formant of
// 'a' runs at 900 / 120 = 7.5.
static const float FORMANT_WIDTH[3] = {120, 160, 240};
static const float FORMANT_LEVEL[3] = {1.0f, 0.6f, 0.35f};

// Error buffer and current line, set by parseSound before parsing so fail can report from any
// depth.
static char *errorText;
static int errorLength;
static int errorLine;

// Always returns 0, so callers write return fail(...); the message is cut to the buffer size given
// to parseSound.
static int fail(const char *what, const char *token) {
    std::snprintf(errorText, errorLength, "line %d: %s '%s'", errorLine, what, token);
    return 0;
}

// Only a string strtod consumes completely and that is finite passes: '', '3x', 'inf' and 'nan'
// are refused.
static int parseNumber(const char *text, float *value) {
    char *end;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(v)) return 0;
    *value = (float)v;
    return 1;
}

// Splits text at every separator into at most max numbers; returns how many, -1 on bad input.
static int parseNumberList(const char *text, char separator, float *values, int max) {
    char piece[64];
    int n = 0;
    while (1) {
        const char *stop = std::strchr(text, separator);
        size_t length = stop ? (size_t)(stop - text) : std::strlen(text);
        // The limit is checked before each piece is stored: with max 2, '1,2' gives 2 and '1,2,3'
        // gives -1; pieces of 64 or more characters are refused.
        if (n == max || length >= sizeof piece) return -1;
        std::memcpy(piece, text, length);
        piece[length] = '\0';
        // An empty piece, as in '1,,2' or a trailing separator, fails here.
        if (!parseNumber(piece, &values[n++])) return -1;
        if (!stop) return n;
        text = stop + 1;
    }
}

static int findVowel(char letter) {
    for (int i = 0; i < (int)(sizeof VOWELS / sizeof VOWELS[0]); i++)
        if (VOWELS[i].letter == letter) return i;
    return -1;
}

static int parseValue(const Field *field, const char *value, void *base) {
    char *target = (char *)base + field->offset;
    if (field->kind == FIELD_NUMBERS) {
        float values[4];
        // Exactly count numbers are required; values holds four because env is the longest field.
        if (parseNumberList(value, ',', values, field->count) != field->count)
            return fail("expected numbers", value);
        std::memcpy(target, values, sizeof(float) * field->count);
        return 1;
    }
    if (field->kind == FIELD_RAMP) {
        Ramp *ramp = (Ramp *)target;
        // A failed list gives count -1, which the check below catches along with an empty ramp.
        ramp->count = parseNumberList(value, '>', ramp->v, MAX_POINTS);
        if (ramp->count < 1) return fail("expected up to 6 numbers joined by '>'", value);
        return 1;
    }
    if (field->kind == FIELD_WAVE) {
        for (int i = 0; i < (int)(sizeof WAVE_NAMES / sizeof WAVE_NAMES[0]); i++) {
            if (std::strcmp(value, WAVE_NAMES[i]) == 0) {
                *(int *)target = i;
                return 1;
            }
        }
        return fail("unknown wave", value);
    }
    // The remaining kind, FIELD_VOWELS: each letter becomes its VOWELS row stored as a float, and
    // '>' is skipped wherever it stands, so 'a>e' and 'ae' give the same ramp.
    Ramp *ramp = (Ramp *)target;
    ramp->count = 0;
    for (const char *c = value; *c; c++) {
        if (*c == '>') continue;
        int row = findVowel(*c);
        if (row < 0 || ramp->count == MAX_POINTS) return fail("expected vowels a e i o u joined by '>'", value);
        ramp->v[ramp->count++] = (float)row;
    }
    return ramp->count > 0 ? 1 : fail("expected vowels", value);
}

static int parseFields(char *cursor, const Field *fields, int fieldCount, void *base) {
    char *token;
    // strtok cuts the line in place and keeps its position between calls, so cursor is passed only
    // once and nothing else may call strtok until the loop ends.
    while ((token = std::strtok(cursor, " \t\r")) != nullptr) {
        cursor = nullptr;
        char *equals = std::strchr(token, '=');
        if (!equals) return fail("expected key=value, got", token);
        *equals = '\0';
        const Field *field = nullptr;
        for (int i = 0; i < fieldCount; i++)
            if (std::strcmp(fields[i].key, token) == 0) field = &fields[i];
        if (!field) return fail("unknown key", token);
        if (!parseValue(field, equals + 1, base)) return 0;
    }
    return 1;
}

// Defaults: 2 ms attack, no decay, full sustain, 10 ms release, and seed index + 1 so that parts
// differ unless given a seed.
static void resetPart(Part *part, int index) {
    std::memset(part, 0, sizeof *part);
    part->wave = WAVE_SINE;
    part->duty = 0.5f;
    part->env[0] = 0.002f;
    part->env[2] = 1.0f;
    part->env[3] = 0.01f;
    part->gain = 1.0f;
    part->q = 2.0f;
    part->seed = (float)(index + 1);
}

// Checks the values that rendering divides by or relies on; a noise part may omit hz and then runs
// as white noise.
static int checkPart(const Part *part) {
    if (part->len <= 0 || part->at < 0) return fail("part needs at >= 0 and len > 0", "len");
    if (part->wave != WAVE_NOISE && part->hz.count == 0) return fail("tone needs a pitch", "hz");
    if (part->duty <= 0 || part->duty >= 1) return fail("duty must lie between 0 and 1", "duty");
    if (part->pulses[0] > 0 && part->pulses[1] <= 0) return fail("pulses need a decay", "pulses");
    return 1;
}

int parseSound(const char *text, Sound *sound, char *error, int errorSize) {
    errorText = error;
    errorLength = errorSize;
    errorLine = 0;
    // Zeroed with defaults, so a description without a sound line renders with drive 1, a -1 dB
    // peak and 3 ms and 10 ms fades.
    std::memset(sound, 0, sizeof *sound);
    sound->drive = 1.0f;
    sound->peakDb = -1.0f;
    sound->fade[0] = 0.003f;
    sound->fade[1] = 0.01f;
    char line[512];
    while (*text) {
        errorLine++;
        size_t length = std::strcspn(text, "\n");
        if (length >= sizeof line) return fail("line too long", "");
        std::memcpy(line, text, length);
        line[length] = '\0';
        // Steps over the newline only when one ends this line, so the last line needs none.
        text += length + (text[length] == '\n');
        char *hash = std::strchr(line, '#');
        if (hash) *hash = '\0';
        char *rest = line + std::strspn(line, " \t\r");
        if (*rest == '\0') continue;
        size_t wordLength = std::strcspn(rest, " \t\r");
        char word[16];
        // The keyword is copied at most 15 characters long before being compared.
        std::snprintf(word, sizeof word, "%.*s", (int)wordLength, rest);
        char *fields = rest + wordLength;
        if (std::strcmp(word, "sound") == 0) {
            if (!parseFields(fields, SOUND_FIELDS, sizeof SOUND_FIELDS / sizeof SOUND_FIELDS[0], sound)) return 0;
        } else if (std::strcmp(word, "part") == 0) {
            if (sound->partCount == MAX_PARTS) return fail("too many parts, the limit is 16", word);
            // The part fills the next free slot but is counted only after checkPart passes, so a
            // failure leaves partCount unchanged.
            Part *part = &sound->parts[sound->partCount];
            resetPart(part, sound->partCount);
            if (!parseFields(fields, PART_FIELDS, sizeof PART_FIELDS / sizeof PART_FIELDS[0], part)) return 0;
            if (!checkPart(part)) return 0;
            sound->partCount++;
        } else {
            return fail("expected 'sound' or 'part', got", word);
        }
    }
    if (sound->partCount == 0) return fail("no parts", "");
    return 1;
}

// ---- rendering -------------------------------------------------------------------------

static float mixBuffer[MAX_SAMPLES];

// Zavalishin's state-variable filter: stays stable while its cutoff sweeps.
struct Filter {
    float ic1, ic2;
    float low, band, high;
};

// One trapezoidal state-variable step: g = tan(pi * fc / rate) with the cutoff held between 10 Hz
// and 0.45 of the rate, k = 1 / q, and ic1, ic2 carry state between samples, so each Filter serves
// one signal.
static void runFilter(Filter *f, float x, float hz, float q) {
    float limit = 0.45f * SYNTH_RATE;
    float g = (float)portableTan(PI * std::fmin(std::fmax(hz, 10.0f), limit) / SYNTH_RATE);
    float k = 1.0f / q;
    float a1 = 1.0f / (1.0f + g * (g + k));
    float v3 = x - f->ic2;
    float v1 = a1 * f->ic1 + g * a1 * v3;
    float v2 = f->ic2 + g * v1;
    f->ic1 = 2 * v1 - f->ic1;
    f->ic2 = 2 * v2 - f->ic2;
    f->low = v2;
    f->band = v1 * k;  // unit gain at the centre
    f->high = x - k * v1 - v2;
}

// Position u (0..1) on the ramp: which segment, and how far into it.
static int rampSegment(const Ramp *ramp, float u, float *frac) {
    if (ramp->count < 2) {
        *frac = 0;
        return 0;
    }
    // A 3-point ramp at u = 0.75 gives pos 1.5, segment 1, frac 0.5; at u = 1 pos 2 is clamped to
    // segment 1 with frac 1, keeping k + 1 in range.
    float pos = std::fmin(std::fmax(u, 0.0f), 1.0f) * (ramp->count - 1);
    int k = (int)pos;
    if (k > ramp->count - 2) k = ramp->count - 2;
    *frac = pos - k;
    return k;
}

static float rampAt(const Ramp *ramp, float u, int inOctaves) {
    float frac;
    int k = rampSegment(ramp, u, &frac);
    if (ramp->count < 2) return ramp->v[0];
    float a = ramp->v[k], b = ramp->v[k + 1];
    // In octaves the step is geometric: 100>400 at frac 0.5 gives 200 Hz where linear gives 250; a
    // zero or negative endpoint falls back to linear.
    if (inOctaves && a > 0 && b > 0) return a * (float)portablePow(b / a, frac);
    return a + (b - a) * frac;
}

static unsigned nextRandom(unsigned *state) {
    *state ^= *state << 13;
    *state ^= *state >> 17;
    *state ^= *state << 5;
    return *state;
}

static float randomSigned(unsigned *state) {
    // Maps the low 24 bits onto [-1, 1) in steps of 2^-23.
    return (float)(nextRandom(state) & 0xFFFFFF) / (float)0x800000 - 1.0f;
}

// Rounds off the jump of a band-limited saw or pulse edge.
static float polyBlep(float t, float dt) {
    // t is the phase in cycles and dt the step per sample; the correction is non-zero only within
    // one step either side of the wrap at t = 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Attack rises linearly over env[0] seconds, then falls along a square curve to sustain env[2]
// over env[1]; a zero time is skipped because t < 0 never holds.
static float envelopeBeforeRelease(const float *env, float t) {
    if (t < env[0]) return t / env[0];
    t -= env[0];
    if (t < env[1]) {
        float rest = 1 - t / env[1];
        return env[2] + (1 - env[2]) * rest * rest;
    }
    return env[2];
}

static float envelopeAt(const Part *part, float t) {
    // The release fills the last env[3] seconds and falls from the level reached along a square
    // curve: with the defaults and len 0.1, t = 0.095 gives 0.25.
    float releaseStart = part->len - part->env[3];
    if (t < releaseStart) return envelopeBeforeRelease(part->env, t);
    float rest = 1 - (t - releaseStart) / part->env[3];
    return envelopeBeforeRelease(part->env, releaseStart) * rest * rest;
}

// renderPart zeroes this, so every part starts at phase 0 with fresh filters.
struct Voice {
    float phase, dt, scale;  // oscillator phase and the jitter factor of its current cycle
    float noiseFrom, noiseTo;
    float pulsePhase, pulseScale;
    unsigned random;
    Filter formant[3], lp, hp, bp;
};

static float oscillate(const Part *part, Voice *v, float hz) {
    // At most half a cycle per sample.
    v->dt = std::fmin(hz * v->scale / SYNTH_RATE, 0.5f);
    float t = v->phase;
    float x;
    if (part->wave == WAVE_SINE) {
        x = (float)portableSin(2 * PI * t);
    } else if (part->wave == WAVE_TRIANGLE) {
        x = 4 * std::fabs(t - 0.5f) - 1;
    } else if (part->wave == WAVE_SAW) {
        x = 2 * t - 1 - polyBlep(t, v->dt);
    } else if (part->wave == WAVE_SQUARE) {
        float d = part->duty;
        float shifted = t + 1 - d;
        // A pulse high for fraction d averages 2d - 1, subtracted to centre it (d = 0.25 gives
        // -0.5); the second blep sits on the falling edge, where shifted wraps to 0 at t = d.
        x = (t < d ? 1.0f : -1.0f) + polyBlep(t, v->dt) - polyBlep(shifted - (int)shifted, v->dt) - (2 * d - 1);
    } else {
        // With a pitch, noise moves linearly between random values drawn once per cycle; without
        // one, each sample is fresh.
        x = hz > 0 ? v->noiseFrom + (v->noiseTo - v->noiseFrom) * t : randomSigned(&v->random);
    }
    v->phase += v->dt;
    // Each wrap draws a new jitter factor for the next cycle and the next noise target.
    if (v->phase >= 1) {
        v->phase -= (int)v->phase;
        v->scale = 1 + part->jitter * randomSigned(&v->random);
        v->noiseFrom = v->noiseTo;
        v->noiseTo = randomSigned(&v->random);
    }
    return x;
}

static float shapeVowel(const Part *part, Voice *v, float x, float u) {
    float frac;
    // Formant frequencies move linearly between the two vowel rows around u; each feeds a
    // band-pass whose outputs are summed at FORMANT_LEVEL.
    int k = rampSegment(&part->vowel, u, &frac);
    const Vowel *from = &VOWELS[(int)part->vowel.v[k]];
    const Vowel *to = part->vowel.count > 1 ? &VOWELS[(int)part->vowel.v[k + 1]] : from;
    float out = 0;
    for (int i = 0; i < 3; i++) {
        float hz = from->hz[i] + (to->hz[i] - from->hz[i]) * frac;
        runFilter(&v->formant[i], x, hz, hz / FORMANT_WIDTH[i]);
        out += v->formant[i].band * FORMANT_LEVEL[i];
    }
    return out;
}

// Decaying bursts, each with a short rise so that it ticks without a hard step.
static float pulseAt(const Part *part, Voice *v) {
    if (part->pulses[0] <= 0) return 1;
    // pulses[0] is the burst rate in Hz, pulses[1] the decay time in seconds and since the seconds
    // into the current burst; after a 0.7 ms rise, decay 0.01 gives exp(-1), about 0.37, at 10 ms.
    float since = v->pulsePhase / (part->pulses[0] * v->pulseScale);
    v->pulsePhase += 1.0f / SYNTH_RATE * part->pulses[0] * v->pulseScale;
    if (v->pulsePhase >= 1) {
        v->pulsePhase -= 1;
        v->pulseScale = 1 + part->jitter * randomSigned(&v->random);
    }
    return std::fmin(since / 0.0007f, 1.0f) * (float)portableExp(-since / part->pulses[1]);
}

static void renderPart(const Part *part, float *mix, int total) {
    Voice v;
    std::memset(&v, 0, sizeof v);
    v.scale = v.pulseScale = 1;
    v.random = 0x9E3779B9u ^ ((unsigned)part->seed * 0x85EBCA6Bu);
    v.noiseTo = randomSigned(&v.random);
    // Start and length round to whole samples; samples past total are dropped.
    int start = (int)std::lround(part->at * SYNTH_RATE);
    int n = (int)std::lround(part->len * SYNTH_RATE);
    for (int i = 0; i < n && start + i < total; i++) {
        float t = (float)i / SYNTH_RATE;
        float u = t / part->len;
        // With glide set the pitch ramp completes after glide seconds and then holds its last
        // point, since rampSegment clamps u at 1.
        float pitchU = part->glide > 0 ? t / part->glide : u;
        float hz = part->hz.count ? rampAt(&part->hz, pitchU, part->linear == 0) : 0;
        // vib[0] is the rate in Hz and vib[1] the depth in semitones: depth 1 swings pitch by
        // 2^(1/12) either way.
        if (part->vib[1] != 0) hz *= (float)portableExp2(part->vib[1] / 12 * (float)portableSin(2 * PI * part->vib[0] * t));
        float x = oscillate(part, &v, hz);
        if (part->vowel.count) x = shapeVowel(part, &v, x, u);
        if (part->lp.count) {
            // Filters run in the order vowel, low, high, band; low- and high-pass use Q 0.707.
            runFilter(&v.lp, x, rampAt(&part->lp, u, 1), 0.707f);
            x = v.lp.low;
        }
        if (part->hp.count) {
            runFilter(&v.hp, x, rampAt(&part->hp, u, 1), 0.707f);
            x = v.hp.high;
        }
        if (part->bp.count) {
            runFilter(&v.bp, x, rampAt(&part->bp, u, 1), part->q);
            x = v.bp.band;
        }
        float amp = part->gain * envelopeAt(part, t) * pulseAt(part, &v);
        // Tremolo scales the level between 1 and 1 - trem[1], starting at 1 when t = 0.
        amp *= 1 - part->trem[1] * (0.5f - 0.5f * (float)portableCos(2 * PI * part->trem[0] * t));
        mix[start + i] += amp * x;
    }
}

static float peakOf(const float *mix, int count) {
    float peak = 0;
    for (int i = 0; i < count; i++) peak = std::fmax(peak, std::fabs(mix[i]));
    return peak;
}

// Removes any offset left by asymmetric waves, then saturates softly so the sound carries.
static void shapeMix(float *mix, int count, float drive) {
    float lastIn = 0, lastOut = 0;
    for (int i = 0; i < count; i++) {
        // One-pole DC blocker: y = x - previous x + 0.995 * previous y.
        lastOut = mix[i] - lastIn + 0.995f * lastOut;
        lastIn = mix[i];
        mix[i] = lastOut;
    }
    float peak = peakOf(mix, count);
    if (drive <= 1 || peak == 0) return;
    // The peak maps to tanh(drive): drive 3 puts it near 0.995 while quieter samples gain more.
    for (int i = 0; i < count; i++) mix[i] = (float)portableTanh(drive * mix[i] / peak);
}

static void fadeEnds(float *mix, int count, const float *fade) {
    // Fades truncate to whole samples; a zero-sample fade skips its loop, which also avoids
    // dividing by zero.
    int in = (int)(fade[0] * SYNTH_RATE), out = (int)(fade[1] * SYNTH_RATE);
    for (int i = 0; i < in && i < count; i++) mix[i] *= 0.5f - 0.5f * (float)portableCos(PI * i / in);
    for (int i = 0; i < out && i < count; i++) mix[count - 1 - i] *= 0.5f - 0.5f * (float)portableCos(PI * i / out);
}

int renderSound(const Sound *sound, int16_t *samples, int maxSamples) {
    float end = sound->length;
    // Without a length the sound ends where its latest part ends.
    if (end <= 0)
        for (int i = 0; i < sound->partCount; i++)
            end = std::fmax(end, sound->parts[i].at + sound->parts[i].len);
    int count = (int)std::lround(end * SYNTH_RATE);
    if (count > maxSamples) count = maxSamples;
    if (count > MAX_SAMPLES) count = MAX_SAMPLES;
    std::memset(mixBuffer, 0, sizeof mixBuffer);
    for (int i = 0; i < sound->partCount; i++) renderPart(&sound->parts[i], mixBuffer, count);
    shapeMix(mixBuffer, count, sound->drive);
    fadeEnds(mixBuffer, count, sound->fade);
    float peak = peakOf(mixBuffer, count);
    if (peak == 0) return 0;
    // peakDb -1 gives about 29204 for the loudest sample; values are then rounded and clamped to
    // 16 bits.
    float scale = 32767.0f * (float)portablePow(10.0f, sound->peakDb / 20) / peak;
    for (int i = 0; i < count; i++) {
        long s = std::lround(mixBuffer[i] * scale);
        samples[i] = (int16_t)(s > 32767 ? 32767 : s < -32768 ? -32768 : s);
    }
    return count;
}

// ---- output ----------------------------------------------------------------------------

static unsigned char *putLE(unsigned char *out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) *out++ = (unsigned char)(value >> (8 * i));
    return out;
}

int writeWav(const char *path, const int16_t *samples, int count) {
    // RIFF size 36 + data, a 16-byte PCM chunk (mono, SYNTH_RATE Hz, byte rate rate * 2, block
    // align 2, 16 bits), then the data size.
    unsigned char header[44];
    uint32_t dataBytes = (uint32_t)count * 2;
    unsigned char *p = header;
    std::memcpy(p, "RIFF", 4);
    p = putLE(p + 4, 36 + dataBytes, 4);
    std::memcpy(p, "WAVEfmt ", 8);
    p = putLE(p + 8, 16, 4);
    p = putLE(p, 1, 2);  // PCM
    p = putLE(p, 1, 2);  // mono
    p = putLE(p, SYNTH_RATE, 4);
    p = putLE(p, SYNTH_RATE * 2, 4);
    p = putLE(p, 2, 2);
    p = putLE(p, 16, 2);
    std::memcpy(p, "data", 4);
    putLE(p + 4, dataBytes, 4);
    FILE *f = std::fopen(path, "wb");
    if (!f) return 0;
    int ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    // Samples go out as little-endian bytes, so the file is the same on any host.
    for (int i = 0; ok && i < count; i++) {
        unsigned char bytes[2];
        putLE(bytes, (uint16_t)samples[i], 2);
        ok = std::fwrite(bytes, 1, 2, f) == 2;
    }
    // The close result counts, since buffered bytes are flushed there.
    return std::fclose(f) == 0 && ok;
}
