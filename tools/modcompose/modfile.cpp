// Writes the classic "M.K." layout: 1084-byte header, 64-row patterns of 4 x 4-byte cells,
// then the signed 8-bit sample bodies in sample order.
#include "modfile.h"

#include <stdexcept>

// Three octaves of periods at finetune 0: index 0 is C-1, each row of twelve is one octave, and a
// period halves per octave.
static const int PERIODS[MOD_NOTES] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

// PAL Paula clock / 2: the rate of a sample played at period p is PAULA_HZ / p
static const double PAULA_HZ = 3546894.6;

// There is no bounds check here; callers pass 0..35, which checkModule enforces for every cell.
int notePeriod(int note) {
    return PERIODS[note];
}

double noteRate(int note) {
    return PAULA_HZ / PERIODS[note];
}

// Text longer than width is cut off; shorter text leaves the buffer's zero bytes, so names come
// out zero-padded.
static void putText(std::vector<uint8_t> &out, size_t at, const std::string &text, size_t width) {
    for (size_t i = 0; i < width && i < text.size(); i++) out[at + i] = (uint8_t)text[i];
}

// Writes big-endian, the byte order every word in the format uses.
static void putWord(std::vector<uint8_t> &out, size_t at, int value) {
    out[at] = (uint8_t)(value >> 8);
    out[at + 1] = (uint8_t)value;
}

static void fail(const std::string &why) {
    throw std::runtime_error(why);
}

static void checkSample(const ModSample &s, int index) {
    std::string which = "sample " + std::to_string(index + 1) + " '" + s.name + "'";
    if (s.data.size() > MOD_MAX_SAMPLE_BYTES) fail(which + " is longer than 131070 bytes");
    if (s.volume < 0 || s.volume > 64) fail(which + " has a volume outside 0..64");
    if (s.loopLength == 0) return;
    // Loop fields are stored in words, so both values must be even; OR-ing them tests both at
    // once, e.g. start 6, length 9 gives 15, which is odd, so it fails.
    if (s.loopStart < 0 || s.loopLength < 4 || (s.loopStart | s.loopLength) & 1)
        fail(which + " has a loop that is not whole words of at least 4 bytes");
    if ((size_t)(s.loopStart + s.loopLength) > s.data.size()) fail(which + " loops past its end");
}

static void checkModule(const Module &mod) {
    if (mod.samples.size() > MOD_MAX_SAMPLES) fail("more than 31 samples");
    if (mod.patterns.size() > MOD_MAX_PATTERNS) fail("more than 64 patterns");
    if (mod.orders.empty() || mod.orders.size() > MOD_MAX_ORDERS) fail("the order list needs 1..128 entries");
    int highest = -1;
    for (int p : mod.orders) {
        if (p < 0 || p >= (int)mod.patterns.size()) fail("the order list names a missing pattern");
        if (p > highest) highest = p;
    }
    // readers count the stored patterns from the highest entry of the order list
    if (highest + 1 != (int)mod.patterns.size()) fail("the last pattern is not in the order list");
    for (size_t i = 0; i < mod.samples.size(); i++) checkSample(mod.samples[i], (int)i);
    for (const ModPattern &pat : mod.patterns)
        for (const auto &row : pat.cells)
            for (const ModCell &c : row) {
                if (c.note < -1 || c.note >= MOD_NOTES) fail("a note lies outside C-1..B-3");
                // Sample 0 means "none", so the upper bound is samples.size() itself.
                if (c.sample < 0 || c.sample > (int)mod.samples.size()) fail("a cell names a missing sample");
                if (c.effect < 0 || c.effect > 15 || c.param < 0 || c.param > 255) fail("a cell has a bad effect");
            }
}

static size_t evenLength(const ModSample &s) {
    // Rounds up to even: 5 bytes become 6 and 4 stay 4; the padding byte stays zero.
    return (s.data.size() + 1) & ~(size_t)1;
}

static void putSampleHeader(std::vector<uint8_t> &out, size_t at, const ModSample &s) {
    putText(out, at, s.name, 22);
    putWord(out, at + 22, (int)(evenLength(s) / 2));
    out[at + 24] = 0;  // finetune
    out[at + 25] = (uint8_t)s.volume;
    // a one-shot sample idles on its first (silent) word, as ProTracker expects
    putWord(out, at + 26, s.loopLength ? s.loopStart / 2 : 0);
    // A repeat length of one word at start 0 is the no-loop marker; unused slots get the same
    // value below.
    putWord(out, at + 28, s.loopLength ? s.loopLength / 2 : 1);
}

static void putCell(std::vector<uint8_t> &out, size_t at, const ModCell &c) {
    int period = c.note >= 0 ? PERIODS[c.note] : 0;
    // The 1..31 sample number is split: its high nibble shares byte 0 with the period's top four
    // bits, and its low nibble shares byte 2 with the effect. For example, sample 17 (0x11) at
    // period 856 (0x358) with no effect gives 0x13, 0x58, 0x10.
    out[at] = (uint8_t)((c.sample & 0xF0) | (period >> 8));
    out[at + 1] = (uint8_t)period;
    out[at + 2] = (uint8_t)(((c.sample & 0x0F) << 4) | c.effect);
    out[at + 3] = (uint8_t)c.param;
}

std::vector<uint8_t> writeModule(const Module &mod) {
    checkModule(mod);
    size_t size = MOD_HEADER_SIZE + mod.patterns.size() * MOD_PATTERN_SIZE;
    for (const ModSample &s : mod.samples) size += evenLength(s);
    std::vector<uint8_t> out(size, 0);

    putText(out, 0, mod.title, 20);
    for (size_t i = 0; i < MOD_MAX_SAMPLES; i++) {
        size_t at = 20 + i * 30;
        if (i < mod.samples.size()) putSampleHeader(out, at, mod.samples[i]);
        else putWord(out, at + 28, 1);
    }
    // Offsets follow from 20 title bytes plus 31 headers of 30 bytes: 950 holds the song length,
    // 951 the fixed 127, 952..1079 the order table, and 1080 the tag.
    out[950] = (uint8_t)mod.orders.size();
    out[951] = 127;
    for (size_t i = 0; i < mod.orders.size(); i++) out[952 + i] = (uint8_t)mod.orders[i];
    putText(out, 1080, "M.K.", 4);

    size_t at = MOD_HEADER_SIZE;
    for (const ModPattern &pat : mod.patterns)
        for (const auto &row : pat.cells)
            for (const ModCell &c : row) {
                putCell(out, at, c);
                at += 4;
            }
    for (const ModSample &s : mod.samples) {
        for (size_t i = 0; i < s.data.size(); i++) out[at + i] = (uint8_t)s.data[i];
        // One-shot samples get their first word silenced, matching the idle word set in
        // putSampleHeader.
        if (s.loopLength == 0 && s.data.size() >= 2) out[at] = out[at + 1] = 0;
        at += evenLength(s);
    }
    return out;
}
