// Lays the score out as module patterns. Tracks repeat to fill their channel, written
// pitches become notes in each instrument's range, and held effects (arpeggio, vibrato,
// slide) are repeated on every row of the note, since a module applies an effect only on
// the row it stands on.
#include <stdexcept>

#include "score.h"

// What a channel is doing while rows go by.
struct ChannelState {
    int note = -1;
    int inst = -1;
    int held = HELD_NONE;
    int heldParam = 0;
    int rowsHeld = 0;
};

// One cell's effect requests; at most one may stand in the cell.
struct EffectChoice {
    int effect = -1;
    int param = 0;
};

static std::string place;

[[noreturn]] static void fail(const std::string &why) {
    throw std::runtime_error(place + ": " + why);
}

static void chooseEffect(EffectChoice &choice, int effect, int param) {
    if (choice.effect >= 0) fail("two effects want the same cell");
    choice.effect = effect;
    choice.param = param;
}

// Fills rows[0..count) with the channel's tracks, repeated, shifted and transposed.
static void expandChannel(const Score &score, const std::vector<TrackRef> &refs, int count, int transpose,
                          Step *rows) {
    std::vector<Step> line;
    int delay = 0;
    for (const TrackRef &ref : refs) {
        for (Step s : score.tracks[ref.track].rows) {
            if (s.pitch >= 0) {
                s.pitch += ref.transpose + transpose;
                if (ref.inst >= 0) s.inst = ref.inst;
            }
            line.push_back(s);
        }
        delay += ref.delay;
    }
    for (int r = 0; r < count; r++) rows[r] = Step();
    if (line.empty()) return;
    if (count % line.size() != 0)
        fail("its tracks last " + std::to_string(line.size()) + " rows, which do not divide " + std::to_string(count));
    for (int r = delay; r < count; r++) rows[r] = line[(r - delay) % line.size()];
}

static int noteOf(const Score &score, const Step &s) {
    const Instrument &inst = score.instruments[s.inst];
    if (isDrumWave(inst.voice.wave)) return inst.voice.note;
    int note = s.pitch - voiceBasePitch(inst.voice);
    if (note < 0 || note >= MOD_NOTES) fail("a pitch lies outside the range of '" + inst.name + "'");
    return note;
}

static void startNote(const Score &score, const Step &s, ModCell &cell, ChannelState &ch) {
    cell.note = noteOf(score, s);
    cell.sample = s.inst + 1;
    ch.note = cell.note;
    ch.inst = s.inst;
    ch.rowsHeld = 0;
    ch.held = HELD_NONE;
}

static void holdEffect(const ChannelState &ch, bool first, EffectChoice &choice) {
    if (ch.held == HELD_ARPEGGIO) {
        int top = ch.note + (ch.heldParam >> 4 > (ch.heldParam & 15) ? ch.heldParam >> 4 : ch.heldParam & 15);
        if (top >= MOD_NOTES) fail("an arpeggio climbs above B-3");
        chooseEffect(choice, 0x0, ch.heldParam);
    } else if (ch.held == HELD_VIBRATO) {
        chooseEffect(choice, 0x4, ch.heldParam);
    } else if (ch.held == HELD_SLIDE) {
        chooseEffect(choice, 0x3, first ? ch.heldParam : 0);
    }
}

static void encodeChannel(const Score &score, const Step *rows, int count, int channel, ModPattern &pat) {
    ChannelState ch;
    for (int r = 0; r < count; r++) {
        place = place.substr(0, place.find(" row")) + " row " + std::to_string(r);
        const Step &s = rows[r];
        ModCell &cell = pat.cells[r][channel];
        EffectChoice choice;
        bool first = s.held != HELD_NONE;
        if (s.kind == STEP_NOTE) startNote(score, s, cell, ch);
        if (s.kind == STEP_HOLD) ch.rowsHeld++;
        if (s.kind == STEP_CUT) {
            ch = ChannelState();
            chooseEffect(choice, 0xC, 0);
        }
        if (s.held != HELD_NONE) {
            ch.held = s.held;
            ch.heldParam = s.heldParam;
        }
        if (s.volume >= 0) chooseEffect(choice, 0xC, s.volume);
        if (s.effect >= 0) chooseEffect(choice, s.effect, s.param);
        if (ch.note >= 0) holdEffect(ch, first, choice);
        const Instrument *inst = ch.inst >= 0 ? &score.instruments[ch.inst] : nullptr;
        bool vibrate = inst && inst->vibrato && ch.held == HELD_NONE && ch.rowsHeld >= inst->vibDelay;
        if (choice.effect < 0 && vibrate && s.kind == STEP_HOLD) chooseEffect(choice, 0x4, inst->vibrato);
        if (choice.effect >= 0) {
            cell.effect = choice.effect;
            cell.param = choice.param;
        }
    }
}

// Puts an effect into the first channel of the row that has none.
static void putFreeEffect(ModPattern &pat, int row, int effect, int param) {
    for (ModCell &cell : pat.cells[row])
        if (cell.effect == 0 && cell.param == 0) {
            cell.effect = effect;
            cell.param = param;
            return;
        }
    fail("row " + std::to_string(row) + " has no free effect for the " + (effect == 0xD ? "break" : "tempo"));
}

static ModPattern buildPattern(const Score &score, const OrderEntry &entry) {
    const PatternDef &def = score.patterns[entry.pattern];
    ModPattern pat;
    for (int c = 0; c < MOD_CHANNELS; c++) {
        place = "pattern " + def.name + " channel " + std::to_string(c + 1);
        Step rows[MOD_ROWS];
        expandChannel(score, def.channels[c], def.rows, entry.transpose, rows);
        encodeChannel(score, rows, def.rows, c, pat);
    }
    place = "pattern " + def.name;
    // shorter patterns end early; the break only ever moves on to the next order entry
    if (def.rows < MOD_ROWS) putFreeEffect(pat, def.rows - 1, 0xD, 0);
    return pat;
}

Module arrangeScore(const Score &score) {
    Module mod;
    mod.title = score.title;
    for (const Instrument &inst : score.instruments) mod.samples.push_back(synthesizeVoice(inst.name, inst.voice));

    std::vector<OrderEntry> made;
    for (const OrderEntry &entry : score.orders) {
        size_t index = 0;
        while (index < made.size() && (made[index].pattern != entry.pattern || made[index].transpose != entry.transpose))
            index++;
        if (index == made.size()) {
            if (made.size() == MOD_MAX_PATTERNS) throw std::runtime_error("the order list needs more than 64 patterns");
            made.push_back(entry);
            mod.patterns.push_back(buildPattern(score, entry));
        }
        mod.orders.push_back((int)index);
    }
    if (mod.orders.size() > MOD_MAX_ORDERS) throw std::runtime_error("the order list is longer than 128");
    // the tempo is set where the song starts, so every restart plays at the same pace
    place = "the first pattern";
    putFreeEffect(mod.patterns[mod.orders[0]], 0, 0xF, score.speed);
    putFreeEffect(mod.patterns[mod.orders[0]], 0, 0xF, score.tempo);
    return mod;
}
