#ifndef MODCOMPOSE_MODFILE_H
#define MODCOMPOSE_MODFILE_H

// The in-memory picture of a 4-channel ProTracker module and its writer.
#include <cstdint>
#include <string>
#include <vector>

enum {
    MOD_CHANNELS = 4,
    MOD_ROWS = 64,
    MOD_NOTES = 36,      // C-1 .. B-3
    MOD_MAX_SAMPLES = 31,
    MOD_MAX_PATTERNS = 64,
    MOD_MAX_ORDERS = 128,
    MOD_HEADER_SIZE = 1084,
    MOD_PATTERN_SIZE = MOD_ROWS * MOD_CHANNELS * 4,
    MOD_MAX_SAMPLE_BYTES = 65535 * 2
};

struct ModSample {
    std::string name;
    std::vector<int8_t> data;  // even length
    int volume = 64;           // 0..64
    int loopStart = 0;         // bytes, even
    int loopLength = 0;        // bytes, even; 0 plays the sample once
};

struct ModCell {
    int note = -1;   // -1 none, else 0..35 for C-1..B-3
    int sample = 0;  // 0 none, else 1..31
    int effect = 0;
    int param = 0;
};

struct ModPattern {
    ModCell cells[MOD_ROWS][MOD_CHANNELS];
};

struct Module {
    std::string title;
    std::vector<ModSample> samples;
    std::vector<ModPattern> patterns;
    std::vector<int> orders;
};

// Amiga period of a note index 0..35 (finetune 0).
int notePeriod(int note);

// The playback rate in Hz at which a note plays its sample on a PAL Amiga.
double noteRate(int note);

// Serialises the module; throws std::runtime_error when it breaks the format's limits.
std::vector<uint8_t> writeModule(const Module &mod);

#endif
