#ifndef GLUMP_INPUT_REPLAY_H
#define GLUMP_INPUT_REPLAY_H

// Input recordings: the random seed, the start options and every input event the game takes,
// each with the number of the input poll it arrived in, plus a check of the world state every
// CHECK_EVERY polls. A replay feeds the recorded events to the game in place of the devices.
//
// The file is text, one record a line (see README.md for the format):
//   GLUMP4 REPLAY 1
//   seed S / level N / test T
//   k POLL DOWN SYM MOD | m POLL BUTTON X Y | a POLL AXIS VALUE | h POLL VALUE
//   b POLL DOWN BUTTON | q POLL | c POLL CHECKSUM
//   end POLLS

#include <cstddef>
#include <cstdint>
#include <vector>

enum { REPLAY_VERSION = 1, CHECK_EVERY = 60 };

struct ReplayRecord {
    int poll;
    char type;  // k m a h b q c, as in the file
    int32_t a, b, c, d;
};

struct Recording {
    unsigned seed;
    int level;  // the --level the run was started with, 0 for none
    int test;   // 1 when it plays the test map
    int endPoll;
    std::vector<ReplayRecord> records;
};

// Reads a recording from text; 0 on success, else -1 with a message naming the line in err.
int parseRecording(const char *text, Recording *rec, char *err, size_t errLen);
// Writes a whole recording as text (the recorder writes the same lines as it goes).
void formatRecording(const Recording *rec, std::vector<char> *out);

// What the game lends the recorder and player: the world check, a screenshot, and the end of
// a replay (prints the summary and leaves; never returns).
struct ReplayHooks {
    uint32_t (*checksum)();
    void (*shot)(const char *path);
    void (*finished)(long polls);
    void (*traced)(long poll);  // after every poll, when tracing
};
void setReplayHooks(const ReplayHooks *hooks);

// Starts recording every event the game takes into path; 0 on success.
int startRecording(const char *path, unsigned seed, int level, int test);
// Finishes the recording file with its end line (safe to call when not recording).
void stopRecording();
// Reads path and plays it back in place of the devices; 0 on success, else -1 with err set.
int startReplay(const char *path, Recording *rec, char *err, size_t errLen);
// Saves the back buffer after the given input poll.
void addShot(int poll, const char *path);
// Calls the trace hook after every poll (for level designers following a route).
void traceEveryPoll();
// Input polls completed so far.
long completedPolls();

#endif
