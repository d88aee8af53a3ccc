// Reads the text score. One statement per line; '#' at the start or after a blank begins a
// comment; an indented line adds tokens to the track above it.
//
//   title NAME          the module title, up to 20 characters
//   tempo BPM           beats per minute with four rows a beat at speed 6 (32..255)
//   speed TICKS         ticks per row (1..31)
//   inst NAME WAVE key=value...
//       WAVE is pulse, triangle, saw, sine, fm, kick, snare, hat or clap, or the name of an
//       instrument defined before, whose settings are copied. Numbers: see VOICE_KEYS and
//       the Voice record; besides them key=k (the drum's letter in tracks), note=C-3 (the
//       note a drum is played at), chord=major|minor|maj7|min7|dom7|sus4|sus2|fifth|add9,
//       vib=XY (vibrato laid on held notes) and vibdelay=N (rows before it starts).
//   track NAME INST STEP: tokens...
//       One channel's line on a grid: every token lasts STEP rows. INST plays the notes
//       ('-' for drum-only tracks); '|' marks a bar and is skipped.
//   pattern NAME [rows=N]: channel | channel | channel | channel
//       Each channel is a list of tracks played one after another and repeated to fill
//       the pattern (their rows must divide N, default 64). A track reference may carry
//       +T or -T (transpose in semitones), @INST (another instrument for its notes) and
//       >D (the channel starts D rows late, for echoes). '-' or nothing is a silent channel.
//   order PAT[+T|-T][*N] ...
//       The song: patterns by name, transposed, repeated N times. Several lines add up.
//
// Tokens: '.' holds, '-' cuts (volume 0), '_' changes nothing but its modifiers, a note
// (C4 is middle C; C#4, Db4) or a drum letter starts a note. Modifiers follow without
// blanks: vNN volume 0..64, !EPP a one-row effect (hex), @INST another instrument, and
// three effects that last while the note is held: :XY arpeggio, ~XY vibrato, /XX slide
// up or down to this note. Drums ignore transposition.
#include "score.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

struct VoiceKey {
    const char *name;
    int Voice::*field;
};

static const VoiceKey VOICE_KEYS[] = {
    {"cycle", &Voice::cycle},   {"loop", &Voice::loopCycles}, {"duty", &Voice::duty},
    {"pwm", &Voice::pwm},       {"detune", &Voice::detune},   {"harm", &Voice::harmonics},
    {"ratio", &Voice::ratio},   {"index", &Voice::index},     {"attack", &Voice::attack},
    {"decay", &Voice::decay},   {"sustain", &Voice::sustain}, {"pitch", &Voice::pitch},
    {"end", &Voice::endPitch},  {"sweep", &Voice::sweep},     {"noise", &Voice::noise},
    {"vol", &Voice::volume},
};

static const char *const NOTE_LETTERS = "C D EF G A B";

static int lineNumber;

[[noreturn]] static void fail(const std::string &why) {
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + why);
}

static std::vector<std::string> splitWords(const std::string &text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

static std::string stripComment(const std::string &line) {
    for (size_t i = 0; i < line.size(); i++)
        if (line[i] == '#' && (i == 0 || std::isspace((unsigned char)line[i - 1]))) return line.substr(0, i);
    return line;
}

static int parseNumber(const std::string &text, int base, const std::string &what) {
    char *end = nullptr;
    long v = text.empty() ? 0 : std::strtol(text.c_str(), &end, base);
    if (text.empty() || *end != '\0') fail("bad " + what + " '" + text + "'");
    return (int)v;
}

static int findInstrument(const Score &score, const std::string &name) {
    for (size_t i = 0; i < score.instruments.size(); i++)
        if (score.instruments[i].name == name) return (int)i;
    fail("unknown instrument '" + name + "'");
}

static int findDrum(const Score &score, char key) {
    for (size_t i = 0; i < score.instruments.size(); i++)
        if (score.instruments[i].key == key) return (int)i;
    fail(std::string("no drum has the key '") + key + "'");
}

static int findTrack(const Score &score, const std::string &name) {
    for (size_t i = 0; i < score.tracks.size(); i++)
        if (score.tracks[i].name == name) return (int)i;
    fail("unknown track '" + name + "'");
}

static int findPattern(const Score &score, const std::string &name) {
    for (size_t i = 0; i < score.patterns.size(); i++)
        if (score.patterns[i].name == name) return (int)i;
    fail("unknown pattern '" + name + "'");
}

// A note as trackers show it, "C-1" .. "B-3" or "C#2", to its index 0..35.
static int parseTrackerNote(const std::string &text) {
    const char *letter = text.size() == 3 ? std::strchr(NOTE_LETTERS, text[0]) : nullptr;
    bool sharp = text.size() == 3 && text[1] == '#';
    if (!letter || text[0] == ' ' || (text[1] != '-' && !sharp) || text[2] < '1' || text[2] > '3')
        fail("a drum note is written C-1 .. B-3, not '" + text + "'");
    return 12 * (text[2] - '1') + (int)(letter - NOTE_LETTERS) + (sharp ? 1 : 0);
}

static void parseInstrument(Score &score, const std::vector<std::string> &words) {
    if (words.size() < 3) fail("inst needs a name and a wave");
    Instrument inst;
    inst.name = words[1];
    int wave = findWave(words[2]);
    if (wave >= 0) inst.voice.wave = wave;
    else inst = score.instruments[findInstrument(score, words[2])];
    inst.name = words[1];
    inst.key = 0;
    for (size_t i = 3; i < words.size(); i++) {
        size_t eq = words[i].find('=');
        if (eq == std::string::npos) fail("expected key=value, got '" + words[i] + "'");
        std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
        bool known = true;
        if (key == "key") {
            if (value.size() != 1 || !std::islower((unsigned char)value[0])) fail("a drum key is one small letter");
            inst.key = value[0];
        } else if (key == "vib") {
            inst.vibrato = parseNumber(value, 16, "vibrato");
        } else if (key == "chord") {
            inst.voice.chord = findChord(value);
            if (inst.voice.chord < 0) fail("unknown chord '" + value + "'");
        } else if (key == "note") {
            inst.voice.note = parseTrackerNote(value);
        } else if (key == "vibdelay") {
            inst.vibDelay = parseNumber(value, 10, "vibrato delay");
        } else {
            known = false;
            for (const VoiceKey &vk : VOICE_KEYS)
                if (key == vk.name) {
                    inst.voice.*vk.field = parseNumber(value, 10, key);
                    known = true;
                }
        }
        if (!known) fail("unknown instrument setting '" + key + "'");
    }
    for (const Instrument &other : score.instruments) {
        if (other.name == inst.name) fail("instrument '" + inst.name + "' is defined twice");
        if (inst.key && other.key == inst.key) fail(std::string("drum key '") + inst.key + "' is used twice");
    }
    if (score.instruments.size() == MOD_MAX_SAMPLES) fail("more than 31 instruments");
    score.instruments.push_back(inst);
}

// Reads a note name at text[pos], returns its MIDI pitch and moves pos past it.
static int parseNote(const std::string &text, size_t &pos) {
    const char *letter = std::strchr(NOTE_LETTERS, text[pos]);
    int pitch = (int)(letter - NOTE_LETTERS);
    pos++;
    if (pos < text.size() && text[pos] == '#') pitch++, pos++;
    else if (pos < text.size() && text[pos] == 'b') pitch--, pos++;
    if (pos >= text.size() || !std::isdigit((unsigned char)text[pos])) fail("note '" + text + "' has no octave");
    return 12 * (text[pos++] - '0' + 1) + pitch;
}

static std::string takeWhile(const std::string &text, size_t &pos, int (*accept)(int)) {
    size_t start = pos;
    while (pos < text.size() && accept((unsigned char)text[pos])) pos++;
    return text.substr(start, pos - start);
}

static int isNameChar(int c) {
    return std::isalnum(c) || c == '_';
}

static void parseModifiers(const Score &score, const std::string &token, size_t pos, Step &step) {
    while (pos < token.size()) {
        char m = token[pos++];
        if (m == '@') {
            step.inst = findInstrument(score, takeWhile(token, pos, isNameChar));
            continue;
        }
        std::string digits = m == 'v' ? takeWhile(token, pos, isdigit) : takeWhile(token, pos, isxdigit);
        if (m == 'v') {
            step.volume = parseNumber(digits, 10, "volume");
            if (step.volume > 64) fail("volume above 64 in '" + token + "'");
        } else if (m == '!' && digits.size() == 3) {
            step.effect = parseNumber(digits.substr(0, 1), 16, "effect");
            step.param = parseNumber(digits.substr(1), 16, "effect");
        } else if ((m == ':' || m == '~' || m == '/') && digits.size() == 2) {
            step.held = m == ':' ? HELD_ARPEGGIO : m == '~' ? HELD_VIBRATO : HELD_SLIDE;
            step.heldParam = parseNumber(digits, 16, "effect");
        } else {
            fail("cannot read '" + token + "'");
        }
    }
}

static Step parseToken(const Score &score, const std::string &token, int trackInst) {
    Step step;
    size_t pos = 1;
    char head = token[0];
    if (token == ".") return step;
    if (token == "-") {
        step.kind = STEP_CUT;
        return step;
    }
    if (head == '_') {
        step.kind = STEP_CHANGE;
    } else if (std::strchr(NOTE_LETTERS, head) && head != ' ') {
        step.kind = STEP_NOTE;
        pos = 0;
        step.pitch = parseNote(token, pos);
        step.inst = trackInst;
    } else if (std::islower((unsigned char)head)) {
        step.kind = STEP_NOTE;
        step.inst = findDrum(score, head);
    } else {
        fail("cannot read '" + token + "'");
    }
    parseModifiers(score, token, pos, step);
    if (step.kind == STEP_NOTE && step.inst < 0) fail("note '" + token + "' in a track without instrument");
    if (step.kind == STEP_NOTE && step.pitch >= 0 && isDrumWave(score.instruments[step.inst].voice.wave))
        fail("'" + token + "' gives a pitch to a drum");
    return step;
}

static void addTrackTokens(Score &score, Track &track, int inst, int step, const std::vector<std::string> &words,
                           size_t first) {
    for (size_t i = first; i < words.size(); i++) {
        if (words[i] == "|") continue;
        track.rows.push_back(parseToken(score, words[i], inst));
        for (int r = 1; r < step; r++) track.rows.push_back(Step());
    }
}

// Per open track: what its continuation lines need.
static int openTrackInst, openTrackStep;

static void parseTrack(Score &score, const std::vector<std::string> &words) {
    if (words.size() < 4 || words[3].back() != ':') fail("expected: track NAME INST STEP: tokens");
    Track track;
    track.name = words[1];
    for (const Track &other : score.tracks)
        if (other.name == track.name) fail("track '" + track.name + "' is defined twice");
    openTrackInst = words[2] == "-" ? -1 : findInstrument(score, words[2]);
    openTrackStep = parseNumber(words[3].substr(0, words[3].size() - 1), 10, "step");
    if (openTrackStep < 1 || openTrackStep > MOD_ROWS) fail("step must be 1..64");
    addTrackTokens(score, track, openTrackInst, openTrackStep, words, 4);
    score.tracks.push_back(track);
}

static TrackRef parseTrackRef(const Score &score, const std::string &text) {
    TrackRef ref;
    size_t pos = 0;
    ref.track = findTrack(score, takeWhile(text, pos, isNameChar));
    while (pos < text.size()) {
        char m = text[pos++];
        if (m == '@') {
            ref.inst = findInstrument(score, takeWhile(text, pos, isNameChar));
            continue;
        }
        std::string digits = takeWhile(text, pos, isdigit);
        int n = parseNumber(digits, 10, "number in '" + text + "'");
        if (m == '+' || m == '-') ref.transpose = m == '+' ? n : -n;
        else if (m == '>') ref.delay = n;
        else fail("cannot read '" + text + "'");
    }
    return ref;
}

static void parsePattern(Score &score, const std::string &body) {
    size_t colon = body.find(':');
    if (colon == std::string::npos) fail("expected: pattern NAME [rows=N]: ch1 | ch2 | ch3 | ch4");
    std::vector<std::string> head = splitWords(body.substr(0, colon));
    PatternDef pat;
    if (head.size() < 2 || head.size() > 3) fail("expected: pattern NAME [rows=N]:");
    pat.name = head[1];
    if (head.size() == 3) {
        if (head[2].compare(0, 5, "rows=") != 0) fail("expected rows=N");
        pat.rows = parseNumber(head[2].substr(5), 10, "row count");
        if (pat.rows < 1 || pat.rows > MOD_ROWS) fail("a pattern has 1..64 rows");
    }
    for (const PatternDef &other : score.patterns)
        if (other.name == pat.name) fail("pattern '" + pat.name + "' is defined twice");
    std::string rest = body.substr(colon + 1);
    int channel = 0;
    std::istringstream in(rest);
    std::string part;
    while (std::getline(in, part, '|')) {
        if (channel == MOD_CHANNELS) fail("a pattern has four channels");
        for (const std::string &w : splitWords(part))
            if (w != "-") pat.channels[channel].push_back(parseTrackRef(score, w));
        channel++;
    }
    score.patterns.push_back(pat);
}

static void parseOrder(Score &score, const std::vector<std::string> &words) {
    for (size_t i = 1; i < words.size(); i++) {
        const std::string &w = words[i];
        size_t pos = 0;
        OrderEntry entry;
        entry.pattern = findPattern(score, takeWhile(w, pos, isNameChar));
        int repeat = 1;
        while (pos < w.size()) {
            char m = w[pos++];
            int n = parseNumber(takeWhile(w, pos, isdigit), 10, "number in '" + w + "'");
            if (m == '+' || m == '-') entry.transpose = m == '+' ? n : -n;
            else if (m == '*') repeat = n;
            else fail("cannot read '" + w + "'");
        }
        for (int r = 0; r < repeat; r++) score.orders.push_back(entry);
    }
}

static void parseSetting(int &value, const std::vector<std::string> &words, int low, int high) {
    if (words.size() != 2) fail(words[0] + " takes one number");
    value = parseNumber(words[1], 10, words[0]);
    if (value < low || value > high) fail(words[0] + " must be " + std::to_string(low) + ".." + std::to_string(high));
}

static std::string readTitle(const std::string &line) {
    size_t start = line.find_first_not_of(" \t", line.find("title") + 5);
    size_t end = line.find_last_not_of(" \t\r");
    std::string title = start == std::string::npos ? "" : line.substr(start, end + 1 - start);
    if (title.size() > 20) fail("a title has at most 20 characters");
    return title;
}

Score parseScore(const std::string &text) {
    Score score;
    std::istringstream in(text);
    std::string raw;
    bool trackOpen = false;
    lineNumber = 0;
    while (std::getline(in, raw)) {
        lineNumber++;
        std::string line = stripComment(raw);
        std::vector<std::string> words = splitWords(line);
        if (words.empty()) continue;
        if (std::isspace((unsigned char)line[0])) {
            if (!trackOpen) fail("an indented line continues only a track");
            addTrackTokens(score, score.tracks.back(), openTrackInst, openTrackStep, words, 0);
            continue;
        }
        trackOpen = words[0] == "track";
        if (words[0] == "title") score.title = readTitle(line);
        else if (words[0] == "tempo") parseSetting(score.tempo, words, 32, 255);
        else if (words[0] == "speed") parseSetting(score.speed, words, 1, 31);
        else if (words[0] == "inst") parseInstrument(score, words);
        else if (words[0] == "track") parseTrack(score, words);
        else if (words[0] == "pattern") parsePattern(score, line);
        else if (words[0] == "order") parseOrder(score, words);
        else fail("unknown statement '" + words[0] + "'");
    }
    lineNumber = 0;
    if (score.orders.empty()) throw std::runtime_error("the score has no order list");
    return score;
}

double scoreSeconds(const Score &score) {
    long rows = 0;
    for (const OrderEntry &e : score.orders) rows += score.patterns[e.pattern].rows;
    return rows * score.speed * 2.5 / score.tempo;
}
