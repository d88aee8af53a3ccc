#ifndef MODCOMPOSE_SCORE_H
#define MODCOMPOSE_SCORE_H

// The text score: instruments, tracks (one channel's notes on a grid), patterns (four
// tracks side by side) and the order list; and its arrangement into a module.
#include <string>
#include <vector>

#include "modfile.h"
#include "synth.h"

enum StepKind { STEP_HOLD, STEP_NOTE, STEP_CUT, STEP_CHANGE };
enum HeldKind { HELD_NONE, HELD_ARPEGGIO, HELD_VIBRATO, HELD_SLIDE };

struct Instrument {
    std::string name;
    Voice voice;
    char key = 0;       // drum letter used in tracks
    int vibrato = 0;    // 4xy laid on held notes, 0 = none
    int vibDelay = 4;   // rows a note is held before its vibrato starts
};

// One row of a track.
struct Step {
    int kind = STEP_HOLD;
    int pitch = -1;      // written pitch (MIDI, C4 = 60); -1 for drums
    int inst = -1;       // instrument index
    int volume = -1;     // 0..64 or -1
    int effect = -1;     // a one-row effect: command 0..15 and param
    int param = 0;
    int held = HELD_NONE; // an effect repeated while the note is held
    int heldParam = 0;
};

struct Track {
    std::string name;
    std::vector<Step> rows;
};

struct TrackRef {
    int track = -1;
    int transpose = 0;
    int inst = -1;  // replaces the instrument of pitched notes
    int delay = 0;  // rows the track starts late (for echoes)
};

struct PatternDef {
    std::string name;
    int rows = MOD_ROWS;
    std::vector<TrackRef> channels[MOD_CHANNELS];
};

struct OrderEntry {
    int pattern = -1;
    int transpose = 0;
};

struct Score {
    std::string title;
    int tempo = 125;
    int speed = 6;
    std::vector<Instrument> instruments;
    std::vector<Track> tracks;
    std::vector<PatternDef> patterns;
    std::vector<OrderEntry> orders;
};

// Both throw std::runtime_error with a message naming the line or the place at fault.
Score parseScore(const std::string &text);
Module arrangeScore(const Score &score);

// Playing time of one pass through the order list.
double scoreSeconds(const Score &score);

#endif
