// Where the game finds its archives and keeps the files it writes. Run from the build folder it
// reads ./data and writes into the working directory; installed, it reads the archives it was
// installed with and keeps each player's files in the player's own folders, following the XDG
// base directory rules.
#include "input/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/archive.h"
#include "input/config.h"

// the folders the build was configured with (cmake/install.cmake)
#ifndef GLUMP_DATA_DIR
#define GLUMP_DATA_DIR "/usr/local/share/games/glump4/data"
#endif
#ifndef GLUMP_DATA_FROM_BINARY
#define GLUMP_DATA_FROM_BINARY "../share/games/glump4/data"
#endif

// a folder leaves room in filename()'s 1024 bytes for the longest "/name.extension"
enum { FOLDER_SIZE = 960 };

const char *saveFolder = nullptr;

static const char *const GAME_FOLDER = "glump4";
static const char *const BUILD_DATA = "./data";
static const char *const ARCHIVE_PROBE = "gfx.qpk";
// Names the archives' folder for a game unpacked with them, as the handheld port's launcher
// does; no build folder or installed tree has to be guessed then.
static const char *const DATA_VARIABLE = "GLUMP4_DATA";
// With no home at all the player's files have no place: a path below a device file, which no
// open can ever reach, keeps the settings in memory.
static const char *const NOWHERE = "/dev/null/glump4";

static char dataPath[FOLDER_SIZE];
static char configPath[FOLDER_SIZE];
static char savePath[FOLDER_SIZE];

struct UserFolder {
    const char *variable;
    const char *fallback;  // below the home folder when the variable is unusable
    char *path;
    const char **folder;
};

static const UserFolder userFolders[] = {
    {"XDG_CONFIG_HOME", ".config", configPath, &configFolder},
    {"XDG_DATA_HOME", ".local/share", savePath, &saveFolder},
};

// An absolute path with no ".." among its parts, short enough for the game's paths.
static int isSafeFolder(const char *path) {
    if (!path || path[0] != '/' || std::strlen(path) >= FOLDER_SIZE / 2) return 0;
    for (const char *part = path; *part;) {
        size_t length = std::strcspn(part, "/");
        if (length == 2 && part[0] == '.' && part[1] == '.') return 0;
        part += length;
        if (*part == '/') part++;
    }
    return 1;
}

// the length without trailing slashes, so "/home/ann/" and "/home/ann" give the same paths
static int trimmedLength(const char *path) {
    size_t length = std::strlen(path);
    while (length > 0 && path[length - 1] == '/') length--;
    return static_cast<int>(length);
}

int userFolderPath(char *out, size_t size, const char *xdgValue, const char *home,
                   const char *fallback) {
    int n;
    if (isSafeFolder(xdgValue))
        n = std::snprintf(out, size, "%.*s/%s", trimmedLength(xdgValue), xdgValue, GAME_FOLDER);
    else if (isSafeFolder(home))
        n = std::snprintf(out, size, "%.*s/%s/%s", trimmedLength(home), home, fallback,
                          GAME_FOLDER);
    else
        return 0;
    return n > 0 && static_cast<size_t>(n) < size;
}

int makeUserFolder(const char *path) {
    char part[FOLDER_SIZE];
    if (std::snprintf(part, sizeof part, "%s", path) >= static_cast<int>(sizeof part))
        return ENAMETOOLONG;
    // parents that exist already are left as they are; the last word is the final check's
    for (char *slash = std::strchr(part + 1, '/'); slash; slash = std::strchr(slash + 1, '/')) {
        *slash = '\0';
        mkdir(part, 0700);
        *slash = '/';
    }
    if (mkdir(part, 0700) != 0 && errno != EEXIST) return errno;
    struct stat info;
    if (stat(path, &info) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    return access(path, W_OK | X_OK) == 0 ? 0 : errno;
}

static int hasArchives(const char *folder) {
    char probe[FOLDER_SIZE + 16];
    std::snprintf(probe, sizeof probe, "%s/%s", folder, ARCHIVE_PROBE);
    return access(probe, R_OK) == 0;
}

// The candidate made absolute and without "..", when it is a folder holding the archives.
static const char *takeDataFolder(const char *candidate) {
    char *real = realpath(candidate, nullptr);
    int usable = real && std::strlen(real) < sizeof dataPath && hasArchives(real);
    if (usable) std::snprintf(dataPath, sizeof dataPath, "%s", real);
    std::free(real);
    return usable ? dataPath : nullptr;
}

const char *findInstalledData(const char *exeDir, const char *installedDir) {
    const char *named = std::getenv(DATA_VARIABLE);
    if (named && named[0]) {
        if (isSafeFolder(named) && takeDataFolder(named)) return dataPath;
        std::fprintf(stderr, "glump4: %s=%s is no folder holding %s; it is not read\n",
                     DATA_VARIABLE, named, ARCHIVE_PROBE);
    }
    if (exeDir) {
        char beside[FOLDER_SIZE * 2];
        std::snprintf(beside, sizeof beside, "%s/%s", exeDir, GLUMP_DATA_FROM_BINARY);
        if (takeDataFolder(beside)) return dataPath;
    }
    return installedDir ? takeDataFolder(installedDir) : nullptr;
}

static const char *homeFolder() {
    const char *home = std::getenv("HOME");
    if (isSafeFolder(home)) return home;
    const struct passwd *user = getpwuid(getuid());
    return user && isSafeFolder(user->pw_dir) ? user->pw_dir : nullptr;
}

// Not being able to write the player's files is no reason to stop playing: one line says so.
static const char *placeUserFolder(const UserFolder &u, const char *home) {
    if (!userFolderPath(u.path, FOLDER_SIZE, std::getenv(u.variable), home, u.fallback)) {
        std::fprintf(stderr,
                     "glump4: no home folder for the files of %s; they are kept in memory\n",
                     u.variable);
        return NOWHERE;
    }
    int reason = makeUserFolder(u.path);
    if (reason)
        std::fprintf(stderr,
                     "glump4: cannot use the folder %s (%s); its files are kept in memory\n",
                     u.path, std::strerror(reason));
    return u.path;
}

void placeFolders(const char *exeDir, const char *installedDir) {
    configFolder = nullptr;
    saveFolder = nullptr;
    setArchiveFolder(BUILD_DATA);
    if (hasArchives(BUILD_DATA)) return;
    // nothing installed either: the missing archives are reported as they always were
    const char *data = findInstalledData(exeDir, installedDir);
    if (!data) return;
    setArchiveFolder(data);
    const char *home = homeFolder();
    for (const UserFolder &u : userFolders) *u.folder = placeUserFolder(u, home);
}

void locateFolders() {
    char exe[FOLDER_SIZE];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const char *exeDir = nullptr;
    if (length > 0) {
        exe[length] = '\0';
        char *slash = std::strrchr(exe, '/');
        if (slash) {
            *slash = '\0';
            exeDir = exe;
        }
    }
    placeFolders(exeDir, GLUMP_DATA_DIR);
}
