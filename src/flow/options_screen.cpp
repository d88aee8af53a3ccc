// The options screen: nine rows chosen with up and down, changed with left and right, activated
// with jump or start. Binding capture asks for one key or button a frame at a time and gives up
// after ten seconds without input, restoring what was bound before.
#include "flow/options_screen.h"

#include <cstdio>

#include "app/fps.h"
#include "app/messages.h"
#include "flow/screen_kit.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "hiscore/hiscores.h"
#include "input/config.h"
#include "input/input.h"
#include "sound/music.h"
#include "sound/sfx.h"
#include "world/state.h"

int cfgIndex = 0;
int cfgCount = 0;
int cfgChanged = 0;

enum {
    ROW_KEYS = 0,
    ROW_PAD,
    ROW_MUSIC,
    ROW_SFX,
    ROW_UP_JUMPS,
    ROW_SOUNDCHECK,
    ROW_DEFAULTS,
    ROW_HISCORES,
    ROW_BACK,
    ROWS,
    REPEAT_DELAY = 10,
    VOLUME_STEP = 5,
    DEFAULT_MUSIC_VOLUME = 100,
    DEFAULT_SFX_VOLUME = 15,
    SOUNDCHECK_TUNES = 11,
    CAPTURE_KEYS = 7,
    CAPTURE_BUTTONS = 3,
    LABEL_X = 24,
    VALUE_X = 192,
    CURSOR_X = 14,
    ROWS_TOP = 72,
    ROW_SPACING = 10,
    BACK_ROW_Y = 182,
    MOUSE_HEIGHT = 80,
    MOUSE_LINE = 8,  // shorter than the rows' spacing: the lower rows are hit a little high
    MENU_OPTIONS = 4,
    MSG_OPTIONS = 22,
    MSG_PRESS_START = 23,
    MSG_NOT_AVAILABLE = 24,
    MSG_KEY_PROMPT = 26,
    MSG_BUTTON_PROMPT = 34,
    MSG_YES = 52,
    MSG_NO = 53,
    MSG_ALREADY_USED = 58,
    MSG_REVERTING = 98
};

static const char *const VERSION_TEXT = "GLUMP 4 V1.05";
static const int ROW_LABELS[ROWS] = {25, 33, 37, 38, 51, 54, 55, 56, 57};

// The capture order of keys and buttons.
static int *const KEY_SLOTS[CAPTURE_KEYS] = {&START_KEY, &LEFT_KEY, &RIGHT_KEY, &UP_KEY,
                                              &DOWN_KEY,  &JUMP_KEY, &PAUSE_KEY};
static int *const BUTTON_SLOTS[CAPTURE_BUTTONS] = {&START_BUTTON, &JUMP_BUTTON, &PAUSE_BUTTON};

static int old_inputs[CAPTURE_KEYS];

static int rowY(int row) { return row == ROW_BACK ? BACK_ROW_Y : ROWS_TOP + ROW_SPACING * row; }

void openOptions() {
    cfgIndex = 0;
    cfgStatus = 0;
    cfgCount = 0;
    cfgUsed = 0;
    cfgChanged = 0;
}

// Saves the bindings a capture replaces and unbinds them, so none of them is refused as taken.
static void startCapture(int *const *slots, int count) {
    for (int i = 0; i < count; i++) {
        old_inputs[i] = *slots[i];
        *slots[i] = -1;
    }
    cfgUsed = 0;
    cfgChanged = 1;
    cfgStatus = 1;
}

static void restoreCapture(int *const *slots, int count) {
    for (int i = 0; i < count; i++) *slots[i] = old_inputs[i];
}

static void beginCaptureWait() {
    key_timeout = captureTimeout();
    cfgStep = 0;
    cfgCount = REPEAT_DELAY;
}

static void resetDefaults() {
    cfgUp2Jump = 0;
    resetDefaultControls();
    setMusicVolume(DEFAULT_MUSIC_VOLUME);
    setSfxVolume(DEFAULT_SFX_VOLUME);
    cfgChanged = 1;
    cfgCount = REPEAT_DELAY;
}

void keepOptions() {
    if (cfgChanged) dumpConfig();
}

static void backToMenu() {
    workflow = MENU_OPTIONS;
    keepOptions();
    if (curMusic != 0) {
        curMusic = 0;
        playTune(0, -1);
    }
}

static void activateRow() {
    lastMouse = 0;
    waitKeyUp();
    switch (cfgIndex) {
    case ROW_KEYS:
        startCapture(KEY_SLOTS, CAPTURE_KEYS);
        beginCaptureWait();
        break;
    case ROW_PAD:
        if (hasJoystick()) startCapture(BUTTON_SLOTS, CAPTURE_BUTTONS);
        beginCaptureWait();
        break;
    case ROW_DEFAULTS:
        resetDefaults();
        break;
    case ROW_HISCORES:
        loadHiscores(1);
        playSFX(SFX_TADA);
        break;
    case ROW_BACK:
        backToMenu();
        break;
    default:
        break;
    }
}

// A volume one step up or down, kept in 0..100.
static int stepVolume(int percent, int direction) {
    int next = percent + direction * VOLUME_STEP;
    return next < 0 ? 0 : next > 100 ? 100 : next;
}

// Left or right on the selected row; false when the row has no such action.
static bool changeRow(int direction) {
    switch (cfgIndex) {
    case ROW_MUSIC:
        setMusicVolume(stepVolume(_mus_volume_100_, direction));
        cfgChanged = 1;
        return true;
    case ROW_SFX:
        setSfxVolume(stepVolume(_sfx_volume_100_, direction));
        playSFX(SFX_TADA);
        cfgChanged = 1;
        return true;
    case ROW_UP_JUMPS:
        cfgUp2Jump = !cfgUp2Jump;
        cfgChanged = 1;
        return true;
    case ROW_SOUNDCHECK:
        curMusic = (curMusic + direction + SOUNDCHECK_TUNES) % SOUNDCHECK_TUNES;
        playTune(curMusic, -1);
        return true;
    default:
        return false;
    }
}

// Typed or held: a held direction repeats once the delay has run out.
static bool isPressed(int bit) { return lastKeyTyped == bit || (lastKey & bit); }

void optionsFrame() {
    int line = -1;
    int x = LABEL_X, y = ROWS_TOP;
    checkMouseLine(&x, &y, 0, MOUSE_HEIGHT, MOUSE_LINE, &line);
    bool activate = false;
    if (line >= 1 && line <= ROWS - 1) {
        // a click on the selected row acts like right
        if (line - 1 == cfgIndex)
            lastKeyTyped = INPUT_RIGHT;
        else
            cfgIndex = line - 1;
    } else if (line >= ROWS) {
        if (cfgIndex == ROW_BACK)
            activate = true;
        else
            cfgIndex = ROW_BACK;
    }
    lastMouse = 0;
    // activation does not wait for the delay, and the delay still runs in the same frame, so
    // a capture starts with nine quiet frames; activating has let go of every input
    if (activate || lastKeyTyped == INPUT_JUMP || lastKeyTyped == INPUT_START) activateRow();
    if (cfgCount > 0) {
        cfgCount--;
        return;
    }
    if (isPressed(INPUT_UP)) {
        cfgIndex = (cfgIndex + ROWS - 1) % ROWS;
        cfgCount = REPEAT_DELAY;
    } else if (isPressed(INPUT_DOWN)) {
        cfgIndex = (cfgIndex + 1) % ROWS;
        cfgCount = REPEAT_DELAY;
    } else if (isPressed(INPUT_RIGHT) || isPressed(INPUT_LEFT)) {
        if (changeRow(isPressed(INPUT_RIGHT) ? 1 : -1)) cfgCount = REPEAT_DELAY;
    }
}

void captureFrame() {
    bool keys = cfgIndex == ROW_KEYS;
    if (escape || key_timeout == 0) {
        // a quit request or ten quiet seconds give the old bindings back
        waitKeyUp();
        done = escape = 0;
        cfgStatus = 0;
        if (keys)
            restoreCapture(KEY_SLOTS, CAPTURE_KEYS);
        else
            restoreCapture(BUTTON_SLOTS, CAPTURE_BUTTONS);
        cfgUsed = 0;
        return;
    }
    if (cfgCount > 0) {
        cfgCount--;
    } else if (lastJButton == -1 && lastKeySym == 0) {
        if (key_timeout >= 1) key_timeout--;
    } else if (keys) {
        configKey(KEY_SLOTS[cfgStep]);
    } else {
        configButton(BUTTON_SLOTS[cfgStep]);
        waitKeyUp();
    }
}

static void drawRows() {
    drawTextAt(screen, ">", CURSOR_X, rowY(cfgIndex), font);
    char number[16];
    for (int row = 0; row < ROWS; row++) {
        int y = rowY(row);
        drawTextAt(screen, getText(ROW_LABELS[row]), LABEL_X, y, font);
        const char *value = nullptr;
        switch (row) {
        case ROW_KEYS:
            value = getText(MSG_PRESS_START);
            break;
        case ROW_PAD:
            value = getText(hasJoystick() ? MSG_PRESS_START : MSG_NOT_AVAILABLE);
            break;
        case ROW_MUSIC:
        case ROW_SFX:
            std::snprintf(number, sizeof number, "%d",
                          row == ROW_MUSIC ? _mus_volume_100_ : _sfx_volume_100_);
            value = number;
            break;
        case ROW_UP_JUMPS:
            value = getText(cfgUp2Jump ? MSG_YES : MSG_NO);
            break;
        case ROW_SOUNDCHECK:
            value = getMusicTitle(curMusic);
            break;
        default:
            break;
        }
        if (value) drawTextAt(screen, value, VALUE_X, y, font);
    }
}

static void drawCapture() {
    bool keys = cfgIndex == ROW_KEYS;
    int prompt = (keys ? MSG_KEY_PROMPT : MSG_BUTTON_PROMPT) + cfgStep;
    drawTextCenterAt(screen, getText(prompt), 124, font);
    if (cfgUsed) drawTextCenterAt(screen, getText(MSG_ALREADY_USED), 140, font);
    if (!keys) return;
    int rate = set50HZMode ? 50 : 60;
    char line[64];
    std::snprintf(line, sizeof line, getText(MSG_REVERTING), (key_timeout + rate - 1) / rate);
    drawTextCenterAt(screen, line, 156, font);
}

void drawOptions() {
    darken();
    drawTextCenterAt(screen, getText(MSG_OPTIONS), 40, fontbig);
    drawTextCenterAt(screen, VERSION_TEXT, 208, fontbig);
    if (cfgStatus == 1)
        drawCapture();
    else
        drawRows();
}
