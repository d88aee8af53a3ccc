// Input recording and replay. Both sit where checkInput takes its events from, so the game
// cannot tell a replay from a player: every call that returns no event ends one input poll.
#include "input/replay.h"


#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "input/events.h"

// MAX_LINE: the longest record is far shorter; MAX_RECORDING: hours of play
enum { MAX_SHOT_REQUESTS = 16, MAX_LINE = 127, MAX_RECORDING = 16 << 20 };

struct ShotRequest {
    int poll;
    const char *path;
};

static ReplayHooks hooks = {nullptr, nullptr, nullptr, nullptr};
static int tracing = 0;
static FILE *recordFile = nullptr;
static const Recording *playing = nullptr;
static size_t nextRecord = 0;
static long poll = 1;  // the poll now running, counted from 1
static ShotRequest shots[MAX_SHOT_REQUESTS];
static int shotCount = 0;

void setReplayHooks(const ReplayHooks *h) { hooks = *h; }
long completedPolls() { return poll - 1; }

// --- the text form -------------------------------------------------------------------------

static int formatRecord(const ReplayRecord &r, char *line, size_t n) {
    switch (r.type) {
        case 'k': return std::snprintf(line, n, "k %d %d %d %d\n", r.poll, r.a, r.b, r.c);
        case 'm': return std::snprintf(line, n, "m %d %d %d %d\n", r.poll, r.a, r.b, r.c);
        case 'a': return std::snprintf(line, n, "a %d %d %d\n", r.poll, r.a, r.b);
        case 'h': return std::snprintf(line, n, "h %d %d\n", r.poll, r.a);
        case 'b': return std::snprintf(line, n, "b %d %d %d\n", r.poll, r.a, r.b);
        case 'q': return std::snprintf(line, n, "q %d\n", r.poll);
        case 'c': return std::snprintf(line, n, "c %d %08" PRIx32 "\n", r.poll, static_cast<uint32_t>(r.a));
        default: return 0;
    }
}

static int headerText(const Recording *rec, char *out, size_t n) {
    return std::snprintf(out, n, "GLUMP4 REPLAY %d\nseed %u\nlevel %d\ntest %d\n", REPLAY_VERSION,
                         rec->seed, rec->level, rec->test);
}

void formatRecording(const Recording *rec, std::vector<char> *out) {
    char line[128];
    int n = headerText(rec, line, sizeof line);
    out->insert(out->end(), line, line + n);
    for (const ReplayRecord &r : rec->records) {
        n = formatRecord(r, line, sizeof line);
        out->insert(out->end(), line, line + n);
    }
    n = std::snprintf(line, sizeof line, "end %d\n", rec->endPoll);
    out->insert(out->end(), line, line + n);
}

// fields each record type carries after its poll number
static int fieldCount(char type) {
    switch (type) {
        case 'k': case 'm': return 3;
        case 'a': case 'b': return 2;
        case 'h': case 'c': return 1;
        case 'q': return 0;
        default: return -1;
    }
}

static int fail(char *err, size_t n, int line, const char *what) {
    std::snprintf(err, n, "line %d: %s", line, what);
    return -1;
}

int parseRecording(const char *text, Recording *rec, char *err, size_t errLen) {
    rec->records.clear();
    rec->seed = 0;
    rec->level = 0;
    rec->test = 0;
    rec->endPoll = -1;
    int version = 0;
    if (std::sscanf(text, "GLUMP4 REPLAY %d", &version) != 1)
        return fail(err, errLen, 1, "not a GLUMP 4 recording");
    if (version != REPLAY_VERSION) return fail(err, errLen, 1, "unknown recording version");
    const char *p = std::strchr(text, '\n');
    int lineNo = 1;
    int lastPoll = 0;
    while (p && *++p) {
        lineNo++;
        const char *end = std::strchr(p, '\n');
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        char line[MAX_LINE + 1];
        if (len >= sizeof line) return fail(err, errLen, lineNo, "line too long");
        std::memcpy(line, p, len);
        line[len] = '\0';
        p = end;
        if (line[0] == '\0' || line[0] == '#') continue;
        if (rec->endPoll >= 0) return fail(err, errLen, lineNo, "records after the end line");
        char word[16];
        long long v[5];
        int got = std::sscanf(line, "%15s %lld %lld %lld %lld %lld", word, &v[0], &v[1], &v[2], &v[3], &v[4]);
        if (got < 1) return fail(err, errLen, lineNo, "unreadable line");
        if (std::strcmp(word, "seed") == 0 && got == 2 && v[0] >= 0 && v[0] <= 0xFFFFFFFFLL) {
            rec->seed = static_cast<unsigned>(v[0]);
        } else if (std::strcmp(word, "level") == 0 && got == 2 && v[0] >= 0 && v[0] <= 10) {
            rec->level = static_cast<int>(v[0]);
        } else if (std::strcmp(word, "test") == 0 && got == 2 && (v[0] == 0 || v[0] == 1)) {
            rec->test = static_cast<int>(v[0]);
        } else if (std::strcmp(word, "end") == 0 && got == 2 && v[0] >= lastPoll && v[0] <= INT32_MAX) {
            rec->endPoll = static_cast<int>(v[0]);
        } else if (word[1] == '\0' && fieldCount(word[0]) >= 0) {
            ReplayRecord r = {};
            r.type = word[0];
            int fields = fieldCount(r.type);
            if (r.type == 'c') {
                unsigned long sum = 0;
                char hex[16];
                if (std::sscanf(line, "c %lld %15s", &v[0], hex) != 2)
                    return fail(err, errLen, lineNo, "bad check record");
                errno = 0;
                char *stop = nullptr;
                sum = std::strtoul(hex, &stop, 16);
                if (errno || *stop || sum > 0xFFFFFFFFul) return fail(err, errLen, lineNo, "bad checksum");
                r.a = static_cast<int32_t>(static_cast<uint32_t>(sum));
                got = 3;
            }
            if (got != fields + 2) return fail(err, errLen, lineNo, "wrong number of fields");
            if (v[0] < lastPoll || v[0] < 1 || v[0] > INT32_MAX)
                return fail(err, errLen, lineNo, "poll numbers must start at 1 and never go back");
            for (int i = 1; i <= fields && r.type != 'c'; i++)
                if (v[i] < INT32_MIN || v[i] > INT32_MAX) return fail(err, errLen, lineNo, "value out of range");
            r.poll = static_cast<int>(v[0]);
            if (r.type != 'c') {
                r.a = fields > 0 ? static_cast<int32_t>(v[1]) : 0;
                r.b = fields > 1 ? static_cast<int32_t>(v[2]) : 0;
                r.c = fields > 2 ? static_cast<int32_t>(v[3]) : 0;
            }
            lastPoll = r.poll;
            rec->records.push_back(r);
        } else {
            return fail(err, errLen, lineNo, "unknown record");
        }
    }
    // a recording cut short by a crash ends after its last record
    if (rec->endPoll < 0) rec->endPoll = lastPoll;
    return 0;
}

// --- events to records and back ------------------------------------------------------------

// How each event the game takes is kept: its record letter and the event fields behind the
// record's numbers a, b and c (the key records' a and the button records' a tell down or up).
static bool recordOf(const InputEvent &e, ReplayRecord *r) {
    *r = {};
    r->poll = static_cast<int>(poll);
    switch (e.type) {
        case EVENT_KEY_DOWN:
        case EVENT_KEY_UP:
            r->type = 'k';
            r->a = e.type == EVENT_KEY_DOWN;
            r->b = e.key;
            r->c = e.mod;
            return true;
        case EVENT_MOUSE_DOWN:
            r->type = 'm';
            r->a = e.button;
            r->b = e.x;
            r->c = e.y;
            return true;
        case EVENT_PAD_AXIS:
            r->type = 'a';
            r->a = e.axis;
            r->b = e.value;
            return true;
        case EVENT_PAD_HAT:
            r->type = 'h';
            r->a = e.value;
            return true;
        case EVENT_PAD_DOWN:
        case EVENT_PAD_UP:
            r->type = 'b';
            r->a = e.type == EVENT_PAD_DOWN;
            r->b = e.button;
            return true;
        case EVENT_QUIT:
            r->type = 'q';
            return true;
        default:
            return false;  // events the game ignores are not kept
    }
}

// Numbers out of range are cut as the devices' own fields would hold them.
static void eventOf(const ReplayRecord &r, InputEvent *e) {
    *e = {};
    switch (r.type) {
        case 'k':
            e->type = r.a ? EVENT_KEY_DOWN : EVENT_KEY_UP;
            e->key = r.b;
            e->mod = r.c;
            break;
        case 'm':
            e->type = EVENT_MOUSE_DOWN;
            e->button = r.a & 0xFF;
            e->x = r.b & 0xFFFF;
            e->y = r.c & 0xFFFF;
            break;
        case 'a':
            e->type = EVENT_PAD_AXIS;
            e->axis = r.a & 0xFF;
            e->value = static_cast<int16_t>(r.b);
            break;
        case 'h':
            e->type = EVENT_PAD_HAT;
            e->value = r.a & 0xFF;
            break;
        case 'b':
            e->type = r.a ? EVENT_PAD_DOWN : EVENT_PAD_UP;
            e->button = r.b & 0xFF;
            break;
        default:
            e->type = EVENT_QUIT;
            break;
    }
}

// --- the poll boundary ---------------------------------------------------------------------

static void writeRecord(const ReplayRecord &r) {
    char line[128];
    int n = formatRecord(r, line, sizeof line);
    std::fwrite(line, 1, n, recordFile);
}

static uint32_t worldChecksum() { return hooks.checksum ? hooks.checksum() : 0; }

// poll has just ended: take its screenshots, write or compare its check, move on
static void endPoll() {
    for (int i = 0; i < shotCount; i++)
        if (shots[i].poll == poll && hooks.shot) hooks.shot(shots[i].path);
    if (poll % CHECK_EVERY == 0) {
        if (recordFile) {
            ReplayRecord r = {};
            r.poll = static_cast<int>(poll);
            r.type = 'c';
            r.a = static_cast<int32_t>(worldChecksum());
            writeRecord(r);
        }
        if (playing && nextRecord < playing->records.size() &&
                   playing->records[nextRecord].type == 'c' &&
                   playing->records[nextRecord].poll == poll) {
            uint32_t expected = static_cast<uint32_t>(playing->records[nextRecord++].a);
            uint32_t now = worldChecksum();
            if (now != expected) {
                std::fprintf(stderr,
                             "replay: the game departs from the recording at input poll %ld "
                             "(world check %08" PRIx32 ", recorded %08" PRIx32 ")\n",
                             poll, now, expected);
                std::exit(1);
            }
        }
    }
    if (tracing && hooks.traced) hooks.traced(poll);
    long ended = poll++;
    if (playing && ended >= playing->endPoll && hooks.finished) hooks.finished(ended);
}

static int liveSource(InputEvent *e) {
    while (pollDevices(e)) {
        ReplayRecord r;
        if (!recordOf(*e, &r)) continue;
        if (recordFile) writeRecord(r);
        return 1;
    }
    endPoll();
    return 0;
}

static int replaySource(InputEvent *e) {
    if (playing && nextRecord < playing->records.size()) {
        const ReplayRecord &r = playing->records[nextRecord];
        if (r.poll == poll && r.type != 'c') {
            nextRecord++;
            eventOf(r, e);
            // a replay can be recorded again, to carry it over to a new recording
            if (recordFile) writeRecord(r);
            return 1;
        }
    }
    endPoll();
    return 0;
}

void addShot(int pollNumber, const char *path) {
    if (shotCount >= MAX_SHOT_REQUESTS) return;
    shots[shotCount++] = {pollNumber, path};
    if (!playing) setEventSource(liveSource);
}

void traceEveryPoll() {
    tracing = 1;
    if (!playing) setEventSource(liveSource);
}

static void closeRecordingAtExit() { stopRecording(); }

int startRecording(const char *path, unsigned seed, int level, int test) {
    recordFile = std::fopen(path, "w");
    if (!recordFile) return -1;
    // lines reach the file as they are made, so a crash keeps what was played
    std::setvbuf(recordFile, nullptr, _IOLBF, 0);
    Recording head = {seed, level, test, 0, {}};
    char text[128];
    int n = headerText(&head, text, sizeof text);
    std::fwrite(text, 1, n, recordFile);
    std::atexit(closeRecordingAtExit);
    if (!playing) setEventSource(liveSource);
    return 0;
}

void stopRecording() {
    if (!recordFile) return;
    std::fprintf(recordFile, "end %ld\n", completedPolls());
    std::fclose(recordFile);
    recordFile = nullptr;
}

// Reads a whole recording, judging each line's length and bytes as they arrive, so that no
// input (a device that never ends, one huge line) is read further than its first fault.
static int readRecording(FILE *f, std::vector<char> *text, char *err, size_t errLen) {
    int lineNo = 1;
    size_t lineLength = 0;
    int c;
    while ((c = std::getc(f)) != EOF) {
        if (c == '\0') return fail(err, errLen, lineNo, "not a text file");
        if (text->size() >= MAX_RECORDING)
            return fail(err, errLen, lineNo, "the recording is larger than 16 MiB");
        text->push_back(static_cast<char>(c));
        if (c == '\n') {
            lineNo++;
            lineLength = 0;
        } else if (++lineLength > MAX_LINE) {
            return fail(err, errLen, lineNo, "line too long");
        }
    }
    if (std::ferror(f)) return fail(err, errLen, lineNo, "cannot be read");
    text->push_back('\0');
    return 0;
}

int startReplay(const char *path, Recording *rec, char *err, size_t errLen) {
    FILE *f = std::fopen(path, "rb");
    if (!f) {
        std::snprintf(err, errLen, "cannot read it");
        return -1;
    }
    std::vector<char> text;
    int read = readRecording(f, &text, err, errLen);
    std::fclose(f);
    if (read != 0 || parseRecording(text.data(), rec, err, errLen) != 0) return -1;
    playing = rec;
    nextRecord = 0;
    setEventSource(replaySource);
    return 0;
}
