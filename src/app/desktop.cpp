// Desktop comforts that leave the game alone: full screen and back at any moment, and a
// screenshot on one key. Their keys are taken before the input state sees them, so no menu,
// binding or pause ever hears them; a recording keeps them like any key, and they act the same
// when it is played back.
#include "app/desktop.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "gfx/png.h"
#include "gfx/video.h"
#include "input/folders.h"
#include "sound/sfx.h"

enum { PATH_SIZE = 1100, MAX_SAME_SECOND = 1000 };

static const char *const SCREENSHOT_FOLDER = "screenshots";

static void switchOutput() {
    if (toggleFullScreen() != 0)
        std::fprintf(stderr, "glump4: the video mode cannot be switched: %s\n", gfxGetError());
}

static void takeScreenshot() {
    if (saveScreenshotPng() == 0) playSFX(SFX_KLACK);
}

struct DesktopKey {
    int sym;
    int withAlt;  // only with an Alt key held; the release is taken when the press was
    void (*action)();
};

static const DesktopKey desktopKeys[] = {
    {KEY_F11, 0, switchOutput},
    {KEY_RETURN, 1, switchOutput},
    {KEY_KP_ENTER, 1, switchOutput},
    {KEY_F12, 0, takeScreenshot},
};

enum { DESKTOP_KEYS = sizeof desktopKeys / sizeof desktopKeys[0] };

// The keys whose last press was taken: their releases are taken too, even after Alt went up,
// and so is the second release a window system may report after the output was switched.
static int taken[DESKTOP_KEYS];

int takeDesktopKey(const InputEvent *event) {
    if (event->type != EVENT_KEY_DOWN && event->type != EVENT_KEY_UP) return 0;
    const InputEvent &key = *event;
    for (int i = 0; i < DESKTOP_KEYS; i++) {
        const DesktopKey &d = desktopKeys[i];
        if (key.key != d.sym) continue;
        if (event->type == EVENT_KEY_UP) return taken[i] || !d.withAlt;
        taken[i] = !d.withAlt || (key.mod & KEYMOD_ALT);
        if (!taken[i]) return 0;
        d.action();
        return 1;
    }
    return 0;
}

// the folder beside the player's files: the working directory's when there is no save folder
static void screenshotFolder(char *out, size_t size) {
    if (saveFolder)
        std::snprintf(out, size, "%s/%s", saveFolder, SCREENSHOT_FOLDER);
    else
        std::snprintf(out, size, "%s", SCREENSHOT_FOLDER);
}

// Creates the first free name of this second; never writes over a file (or through a link).
static int createFree(const char *folder, char *path, size_t size) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "glump4-%Y%m%d-%H%M%S", &local);
    for (int n = 1; n <= MAX_SAME_SECOND; n++) {
        if (n == 1)
            std::snprintf(path, size, "%s/%s.png", folder, stamp);
        else
            std::snprintf(path, size, "%s/%s-%d.png", folder, stamp, n);
        int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

static int writeAll(int fd, const std::vector<unsigned char> &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

static int failed(const char *what, int reason) {
    std::fprintf(stderr, "glump4: no screenshot: %s (%s)\n", what, std::strerror(reason));
    return reason;
}

int saveScreenshotPng() {
    char folder[PATH_SIZE], path[PATH_SIZE + 64];
    screenshotFolder(folder, sizeof folder);
    int reason = makeUserFolder(folder);
    if (reason) return failed(folder, reason);
    Picture picture;
    grabOutput(&picture);
    std::vector<unsigned char> bytes = encodePng(picture);
    if (bytes.empty()) return failed("the picture cannot be compressed", ENOMEM);
    int fd = createFree(folder, path, sizeof path);
    if (fd < 0) return failed(folder, errno);
    reason = writeAll(fd, bytes);
    if (close(fd) != 0 && !reason) reason = errno;
    if (reason) {
        unlink(path);
        return failed(path, reason);
    }
    return 0;
}
