// The configuration file glump4.cfg: volumes, bindings, mixer settings and the jump option as
// name=value lines. Reading is forgiving: names are found anywhere, bad numbers are clamped.
#include "input/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "input/folders.h"
#include "input/input.h"
#include "sound/music.h"
#include "sound/sfx.h"

// MAX_BIN_FILE: the game's own files are a few hundred bytes and a level at most 786 KiB
// REPORTED_NAMES: the game writes three files
enum {
    PATH_SIZE = 1024,
    ACTIONS = 7,
    NAME_SIZE = 16,
    MAX_BIN_FILE = 1 << 20,
    MAX_LINKS = 16,
    REPORTED_NAMES = 4,
    TEMPORARY_ATTEMPTS = 64
};

const char *configFolder = nullptr;
int cfgUp2Jump = 0;

static char fname_buf[PATH_SIZE];

static const char *const CONFIG_NAME = "glump4";
static const char *const CONFIG_EXTENSION = "cfg";

// The bindable actions, in the order the file lists them.
struct Param {
    const char *name;
    int *key;
    int *button;
};

static const Param params[ACTIONS] = {
    {"jump", &JUMP_KEY, &JUMP_BUTTON},  {"pause", &PAUSE_KEY, &PAUSE_BUTTON},
    {"start", &START_KEY, &START_BUTTON}, {"up", &UP_KEY, &UP_BUTTON},
    {"down", &DOWN_KEY, &DOWN_BUTTON},  {"left", &LEFT_KEY, &LEFT_BUTTON},
    {"right", &RIGHT_KEY, &RIGHT_BUTTON}};

enum { SET_VOLUME, SET_FLAG, SET_MODE, SET_RANGE, SET_SWITCH };

// A numeric setting: SET_FLAG sets bit `low` of the target; the others keep their value in range.
struct Setting {
    const char *name;
    int kind;
    int *target;
    int low;
    int high;
};

static const Setting settings[] = {
    {"mus_volume=", SET_VOLUME, &_mus_volume_100_, 0, 100},
    {"sfx_volume=", SET_VOLUME, &_sfx_volume_100_, 0, 100},
    {"mpFlagsOVERSAMPLING=", SET_FLAG, &mpFlags, 0, 0},
    {"mpFlagsNOISE_REDUCTION=", SET_FLAG, &mpFlags, 1, 0},
    {"mpFlagsREVERB=", SET_FLAG, &mpFlags, 2, 0},
    {"mpFlagsMEGABASS=", SET_FLAG, &mpFlags, 3, 0},
    {"mpFlagsSURROUND=", SET_FLAG, &mpFlags, 4, 0},
    {"mpResamplingMode=", SET_MODE, &mpResamplingMode, 0, 3},
    {"mpReverbDepth=", SET_RANGE, &mpReverbDepth, 0, 100},
    {"mpReverbDelay=", SET_RANGE, &mpReverbDelay, 40, 200},
    {"mpBassAmount=", SET_RANGE, &mpBassAmount, 0, 100},
    {"mpBassRange=", SET_RANGE, &mpBassRange, 10, 100},
    {"mpSurroundDepth=", SET_RANGE, &mpSurroundDepth, 0, 100},
    {"mpSurroundDelay=", SET_RANGE, &mpSurroundDelay, 5, 40},
    {"up2jump=", SET_SWITCH, &cfgUp2Jump, 0, 1}};

// The mixer lines as written: a flag bit (0..4) or the whole value (-1).
struct MixerLine {
    const char *name;
    const int *value;
    int bit;
};

static const MixerLine mixerLines[] = {
    {"mpFlagsOVERSAMPLING", &mpFlags, 0},  {"mpResamplingMode", &mpResamplingMode, -1},
    {"mpFlagsNOISE_REDUCTION", &mpFlags, 1}, {"mpFlagsREVERB", &mpFlags, 2},
    {"mpReverbDepth", &mpReverbDepth, -1}, {"mpReverbDelay", &mpReverbDelay, -1},
    {"mpFlagsMEGABASS", &mpFlags, 3},      {"mpBassAmount", &mpBassAmount, -1},
    {"mpBassRange", &mpBassRange, -1},     {"mpFlagsSURROUND", &mpFlags, 4},
    {"mpSurroundDepth", &mpSurroundDepth, -1}, {"mpSurroundDelay", &mpSurroundDelay, -1}};

const char *filename(const char *folder, const char *name, const char *extension) {
    // the player's own folders are absolute; any other lies below the working directory
    if (folder)
        std::snprintf(fname_buf, sizeof fname_buf, "%s%s%c%s.%s", folder[0] == '/' ? "" : "./",
                      folder, '/', name, extension);
    else
        std::snprintf(fname_buf, sizeof fname_buf, "%s%s.%s", "./", name, extension);
    return fname_buf;
}

// the build folder keeps the game's files in the working directory, an installed game in the
// player's own folders
void getConfigFolder() { locateFolders(); }

long binfilesize(FILE *file) {
    std::rewind(file);
    if (std::fseek(file, 0, SEEK_END) != 0) return 0;
    long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return 0;
    return size;
}

static bool readAll(int fd, unsigned char *data, long length) {
    long got = 0;
    while (got < length) {
        ssize_t n = read(fd, data + got, static_cast<size_t>(length - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += n;
    }
    return true;
}

// Only a regular file of at most MAX_BIN_FILE bytes is read: a folder, pipe or device by that
// name counts as missing. O_NONBLOCK keeps a pipe without a writer from holding up the game, and
// the type is asked of the opened file, so nothing can be swapped in between.
unsigned char *loadBINFile(const char *path, long *size) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    unsigned char *data = nullptr;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size <= MAX_BIN_FILE) {
        long length = static_cast<long>(info.st_size);
        // the extra NUL lets text files be scanned without running off the end
        data = static_cast<unsigned char *>(std::malloc(length + 1));
        if (data && readAll(fd, data, length)) {
            data[length] = '\0';
            if (size) *size = length;
        } else {
            std::free(data);
            data = nullptr;
        }
    }
    close(fd);
    return data;
}

long readFileStart(const char *path, unsigned char *buf, long size) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    long got = -1;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        got = 0;
        while (got < size) {
            ssize_t n = read(fd, buf + got, static_cast<size_t>(size - got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
    }
    close(fd);
    return got;
}

// atoi's reading (blanks, a sign, digits) that stops at the end of the file and cannot overflow.
static int readNumber(const unsigned char *p, const unsigned char *end) {
    while (p < end && std::isspace(*p)) p++;
    int sign = 1;
    if (p < end && (*p == '-' || *p == '+')) {
        if (*p == '-') sign = -1;
        p++;
    }
    long long value = 0;
    for (; p < end && std::isdigit(*p); p++)
        if (value <= INT_MAX) value = value * 10 + (*p - '0');
    if (value > INT_MAX) value = INT_MAX;
    return sign * static_cast<int>(value);
}

static int startsWith(const unsigned char *p, const unsigned char *end, const char *name) {
    size_t length = std::strlen(name);
    return static_cast<size_t>(end - p) >= length && std::memcmp(p, name, length) == 0;
}

// Finds the key and button lines of one action; a value not found stays -1, and keyFound
// tells a missing key line from one that says -1.
static void readBinding(const unsigned char *data, long size, const Param &param, int *key,
                        int *keyFound, int *button) {
    char keyName[NAME_SIZE], buttonName[NAME_SIZE];
    std::snprintf(keyName, sizeof keyName, "k_%s=", param.name);
    std::snprintf(buttonName, sizeof buttonName, "j_%s=", param.name);
    long length = static_cast<long>(std::strlen(keyName));
    const unsigned char *end = data + size;
    *key = -1;
    *keyFound = 0;
    *button = -1;
    for (long p = 0; p < size - length - 1; p++) {
        if (*key >= 0 && *button >= 0) break;
        const unsigned char *at = data + p;
        if (std::memcmp(at, keyName, length) == 0) {
            unsigned char c = at[length];
            // letter keys are written as the letter itself
            *key = (c >= 'a' && c <= 'z') ? c : readNumber(at + length, end);
            *keyFound = 1;
        } else if (std::memcmp(at, buttonName, length) == 0) {
            *button = readNumber(at + length, end);
        }
    }
}

static void applySetting(const Setting &s, int value) {
    switch (s.kind) {
    case SET_VOLUME: *s.target = (value < s.low || value > s.high) ? s.high : value; break;
    // a flag can be switched on from the file, never off
    case SET_FLAG:
        if (value == 1) *s.target |= 1 << s.low;
        break;
    case SET_MODE: *s.target = (value < s.low || value > s.high) ? 1 : value; break;
    case SET_RANGE: *s.target = value < s.low ? s.low : (value > s.high ? s.high : value); break;
    case SET_SWITCH: *s.target = value > 0 ? 1 : 0; break;
    default: break;
    }
}

// Names are looked for up to ten bytes before the end: the shortest line the game writes,
// "up2jump=0" with its newline, just fits.
static void readSettings(const unsigned char *data, long size) {
    const unsigned char *end = data + size;
    for (long p = 0; p <= size - 10; p++) {
        const unsigned char *at = data + p;
        for (const Setting &s : settings)
            if (startsWith(at, end, s.name)) {
                applySetting(s, readNumber(at + std::strlen(s.name), end));
                break;
            }
    }
}

void loadConfig() {
    long size = 0;
    unsigned char *data = loadBINFile(filename(configFolder, CONFIG_NAME, CONFIG_EXTENSION), &size);
    if (!data) return;
    int keys[ACTIONS], keyFound[ACTIONS], buttons[ACTIONS];
    for (int i = 0; i < ACTIONS; i++)
        readBinding(data, size, params[i], &keys[i], &keyFound[i], &buttons[i]);
    readSettings(data, size);
    for (int i = 0; i < ACTIONS; i++) {
        // a missing key line keeps the binding (an unbound action could make the game
        // unplayable); a line that says -1 unbinds it, as the file asks
        if (keyFound[i]) *params[i].key = keys[i];
        if (buttons[i] >= 0) *params[i].button = buttons[i];
    }
    std::free(data);
}

static void dumpKey(FILE *file, const char *name, int key) {
    if (key >= 'a' && key <= 'z')
        std::fprintf(file, "k_%s=%c\n", name, key);
    else
        std::fprintf(file, "k_%s=%d\n", name, key);
}

static void writeSettings(FILE *file) {
    std::fprintf(file, "mus_volume=%d\n", _mus_volume_100_);
    std::fprintf(file, "sfx_volume=%d\n", _sfx_volume_100_);
    for (const Param &p : params) std::fprintf(file, "j_%s=%d\n", p.name, *p.button);
    for (const Param &p : params) dumpKey(file, p.name, *p.key);
    for (const MixerLine &m : mixerLines)
        std::fprintf(file, "%s=%d\n", m.name, m.bit < 0 ? *m.value : (*m.value >> m.bit) & 1);
    std::fprintf(file, "up2jump=%d\n", cfgUp2Jump ? 1 : 0);
}

// The file a path finally names, following symbolic links (relative ones from the link's own
// folder), so saving replaces the link's target and keeps the link. False on a loop.
static bool followLinks(const char *path, char *target, size_t size) {
    std::snprintf(target, size, "%s", path);
    for (int hop = 0; hop < MAX_LINKS; hop++) {
        struct stat info;
        if (lstat(target, &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char link[PATH_SIZE];
        ssize_t n = readlink(target, link, sizeof link - 1);
        if (n < 0) return false;
        link[n] = '\0';
        const char *slash = std::strrchr(target, '/');
        char next[PATH_SIZE];
        int length = link[0] == '/' || !slash
                         ? std::snprintf(next, sizeof next, "%s", link)
                         : std::snprintf(next, sizeof next, "%.*s/%s",
                                         static_cast<int>(slash - target), target, link);
        if (length < 0 || static_cast<size_t>(length) >= size) return false;
        std::memcpy(target, next, static_cast<size_t>(length) + 1);
    }
    return false;
}

// A file that exists without its owner's write permission was protected by the player: it is
// left alone, even by a user (such as root) whom the system would let write it.
static bool isProtected(const char *path, const struct stat &info) {
    return !(info.st_mode & S_IWUSR) || access(path, W_OK) != 0;
}

static void (*fileSaved)(const char *path) = nullptr;

void setFileSavedHook(void (*saved)(const char *path)) { fileSaved = saved; }

// The names already reported as no regular file, so each is reported once a run.
static char reported[REPORTED_NAMES][PATH_SIZE];
static int reportedCount = 0;

// A device, folder or pipe under a save file's name (often through a link) is the player's or
// the system's, never the game's: saving would turn it into a plain file.
static void reportNotRegular(const char *path) {
    for (int i = 0; i < reportedCount; i++)
        if (std::strcmp(reported[i], path) == 0) return;
    if (reportedCount < REPORTED_NAMES)
        std::snprintf(reported[reportedCount++], PATH_SIZE, "%s", path);
    std::fprintf(stderr, "glump4: %s is no regular file; it is left as it is and not saved\n", path);
}

// Opens a new temporary file beside target under a name no other file has, so that whatever a
// killed save left behind (a file, a link, a folder) stands aside. -1 when none can be made.
static int openTemporary(const char *target, char *temporary, size_t size) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; attempt++) {
        std::snprintf(temporary, size, "%s.%ld-%u.tmp", target, static_cast<long>(getpid()), serial++);
        int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes through a temporary file beside the target, flushed to disk and renamed over it, so a
// crash or a full disk leaves the old file whole. 0 on success.
static int replaceFile(const char *path, void (*write)(FILE *, const void *, long),
                       const void *data, long size) {
    char target[PATH_SIZE];
    if (!followLinks(path, target, sizeof target)) return -1;
    struct stat old;
    bool existed = stat(target, &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) {
        reportNotRegular(path);
        return -1;
    }
    if (existed && isProtected(target, old)) return -1;
    char temporary[PATH_SIZE + 32];
    int fd = openTemporary(target, temporary, sizeof temporary);
    if (fd < 0) return -1;
    if (existed) fchmod(fd, old.st_mode & 0777);
    FILE *file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        std::remove(temporary);
        return -1;
    }
    write(file, data, size);
    int failed = std::fflush(file) != 0 || std::ferror(file) || fsync(fileno(file)) != 0;
    failed |= std::fclose(file) != 0;
    if (failed || std::rename(temporary, target) != 0) {
        std::remove(temporary);
        return -1;
    }
    if (fileSaved) fileSaved(target);
    return 0;
}

static void writeBytes(FILE *file, const void *data, long size) {
    std::fwrite(data, 1, static_cast<size_t>(size), file);
}

static void writeConfigText(FILE *file, const void *, long) { writeSettings(file); }

int saveBINFile(const char *path, const void *data, long size) {
    return replaceFile(path, writeBytes, data, size);
}

void dumpConfig() {
    char path[PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", filename(configFolder, CONFIG_NAME, CONFIG_EXTENSION));
    replaceFile(path, writeConfigText, nullptr, 0);
}
