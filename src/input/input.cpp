// Input polling: keyboard, joystick and mouse events become held action bits plus the one action
// released during the poll. Movement reads the held bits, menus act when a key goes up.
#include "input/input.h"


#include "app/desktop.h"
#include "app/fps.h"
#include "gfx/video.h"
#include "input/config.h"
#include "input/events.h"
#include "input/signals.h"
#include "platform/platform.h"

enum {
    STICK_DEAD_ZONE = 31000,
    CAPTURE_KEYS = 7,
    CAPTURE_BUTTONS = 3,
    CAPTURE_FRAMES_60HZ = 600,
    CAPTURE_FRAMES_50HZ = 500,
    WAIT_STEP_MS = 10
};

int UP_KEY = DEFAULT_UP_KEY, DOWN_KEY = DEFAULT_DOWN_KEY, LEFT_KEY = DEFAULT_LEFT_KEY,
    RIGHT_KEY = DEFAULT_RIGHT_KEY, JUMP_KEY = DEFAULT_JUMP_KEY, PAUSE_KEY = DEFAULT_PAUSE_KEY,
    START_KEY = DEFAULT_START_KEY;
int UP_BUTTON = DEFAULT_UP_BUTTON, DOWN_BUTTON = DEFAULT_DOWN_BUTTON,
    LEFT_BUTTON = DEFAULT_LEFT_BUTTON, RIGHT_BUTTON = DEFAULT_RIGHT_BUTTON,
    JUMP_BUTTON = DEFAULT_JUMP_BUTTON, PAUSE_BUTTON = DEFAULT_PAUSE_BUTTON,
    START_BUTTON = DEFAULT_START_BUTTON, SELECT_BUTTON = DEFAULT_SELECT_BUTTON;

int lastKey = 0;
int lastKeyTyped = 0;
int lastKeySym = 0;
int lastJButton = -1;
int keyType = 0;
int lastMouse = 0;
int lastmx = -1;
int lastmy = -1;
int done = 0;
int skipX = -1;  // off until a hiscore name switches the cheat on
int skipLevel = 0;
int pauseOnFocusLoss = 0;

int cfgStep = 0;
int cfgStatus = 0;
int cfgUsed = 0;
int key_timeout = 0;

static EventSource eventSource = pollDevices;
// the release that follows the pause press made of a focus loss
static InputEvent pendingRelease;
static int releasePending = 0;

struct Binding {
    int *value;
    int fallback;
};

static const Binding defaults[] = {
    {&UP_KEY, DEFAULT_UP_KEY},           {&DOWN_KEY, DEFAULT_DOWN_KEY},
    {&LEFT_KEY, DEFAULT_LEFT_KEY},       {&RIGHT_KEY, DEFAULT_RIGHT_KEY},
    {&JUMP_KEY, DEFAULT_JUMP_KEY},       {&PAUSE_KEY, DEFAULT_PAUSE_KEY},
    {&START_KEY, DEFAULT_START_KEY},     {&UP_BUTTON, DEFAULT_UP_BUTTON},
    {&DOWN_BUTTON, DEFAULT_DOWN_BUTTON}, {&LEFT_BUTTON, DEFAULT_LEFT_BUTTON},
    {&RIGHT_BUTTON, DEFAULT_RIGHT_BUTTON}, {&JUMP_BUTTON, DEFAULT_JUMP_BUTTON},
    {&PAUSE_BUTTON, DEFAULT_PAUSE_BUTTON}, {&START_BUTTON, DEFAULT_START_BUTTON},
    {&SELECT_BUTTON, DEFAULT_SELECT_BUTTON}};

// A direction pushes out its opposite, so up and down are never held together from the keys.
struct Direction {
    int *binding;
    int bit;
    int opposite;
};

static const Direction keyDirections[] = {{&UP_KEY, INPUT_UP, INPUT_DOWN},
                                          {&DOWN_KEY, INPUT_DOWN, INPUT_UP},
                                          {&RIGHT_KEY, INPUT_RIGHT, INPUT_LEFT},
                                          {&LEFT_KEY, INPUT_LEFT, INPUT_RIGHT}};

struct Action {
    int *binding;
    int bit;
};

static const Action keyActions[] = {
    {&JUMP_KEY, INPUT_JUMP}, {&PAUSE_KEY, INPUT_PAUSE}, {&START_KEY, INPUT_START}};

// letters that only ever report their release
struct Letter {
    int sym;
    int code;
};

static const Letter releaseLetters[] = {{KEY_s, INPUT_SELECT}, {KEY_d, INPUT_KEY_D},
                                        {KEY_l, INPUT_KEY_L},  {KEY_r, INPUT_KEY_R},
                                        {KEY_c, INPUT_KEY_C}};

struct PadButton {
    int *binding;
    int bit;
    int direction;
};

static const PadButton padPresses[] = {
    {&JUMP_BUTTON, INPUT_JUMP, 0},  {&PAUSE_BUTTON, INPUT_PAUSE, 0},
    {&START_BUTTON, INPUT_START, 0}, {&SELECT_BUTTON, INPUT_SELECT, 0},
    {&UP_BUTTON, INPUT_UP, 1},      {&DOWN_BUTTON, INPUT_DOWN, 1},
    {&LEFT_BUTTON, INPUT_LEFT, 1},  {&RIGHT_BUTTON, INPUT_RIGHT, 1}};

static const PadButton padReleases[] = {
    {&JUMP_BUTTON, INPUT_JUMP, 0},   {&PAUSE_BUTTON, INPUT_PAUSE, 0},
    {&SELECT_BUTTON, INPUT_SELECT, 0}, {&START_BUTTON, INPUT_START, 0},
    {&UP_BUTTON, INPUT_UP, 1},       {&DOWN_BUTTON, INPUT_DOWN, 1},
    {&LEFT_BUTTON, INPUT_LEFT, 1},   {&RIGHT_BUTTON, INPUT_RIGHT, 1}};

// The keys a capture refuses to bind twice.
static int *const captureKeys[CAPTURE_KEYS] = {&START_KEY, &DOWN_KEY, &LEFT_KEY, &RIGHT_KEY,
                                               &UP_KEY,    &JUMP_KEY, &PAUSE_KEY};
static int *const captureButtons[CAPTURE_BUTTONS] = {&START_BUTTON, &JUMP_BUTTON,
                                                     &PAUSE_BUTTON};

void resetDefaultControls() {
    for (const Binding &b : defaults) *b.value = b.fallback;
}

static void press(int bit, int opposite) { lastKey = (lastKey | bit) & ~opposite; }

// Even a release of something not held is reported, so menus see every key that went up.
static void release(int bit) {
    lastKey &= ~bit;
    lastKeyTyped = bit;
}

static int releaseIfHeld(int bit) {
    if (!(lastKey & bit)) return 0;
    release(bit);
    return 1;
}

static const Direction *findDirection(int sym) {
    for (const Direction &d : keyDirections)
        if (sym == *d.binding) return &d;
    return nullptr;
}

static const Action *findAction(int sym) {
    for (const Action &a : keyActions)
        if (sym == *a.binding) return &a;
    return nullptr;
}

// Caps Lock and Shift cancel each other, as on a typewriter.
static int isCapital(int mod) {
    int shift = (mod & KEYMOD_SHIFT) != 0;
    int caps = (mod & KEYMOD_CAPS) != 0;
    return shift != caps;
}

static void pressKey(const InputEvent &key) {
    lastJButton = -1;
    const Direction *d = findDirection(key.key);
    if (d) press(d->bit, d->opposite);
    lastKeySym = key.key;
    const Action *a = findAction(key.key);
    if (a)
        lastKey |= a->bit;
    else if (key.key == KEY_x && skipX > 0 && isCapital(key.mod))
        skipLevel = 1;
}

static void releaseKey(const InputEvent &key) {
    lastJButton = -1;
    const Direction *d = findDirection(key.key);
    if (d) release(d->bit);
    const Action *a = findAction(key.key);
    if (a) {
        release(a->bit);
        return;
    }
    for (const Letter &l : releaseLetters)
        if (key.key == l.sym) {
            release(l.code);
            return;
        }
}

static void pressMouse(const InputEvent &button) {
    lastMouse = button.button + 1;
    lastmx = button.x;
    lastmy = button.y;
    // clicks land on the doubled output; the game thinks in back-buffer pixels
    lastmx /= outputZoom();
    lastmy /= outputZoom();
}

// One stick axis: its negative and positive direction bits.
struct StickAxis {
    int negative;
    int positive;
};

static const StickAxis stickAxes[2] = {{INPUT_LEFT, INPUT_RIGHT}, {INPUT_UP, INPUT_DOWN}};

static void moveAxis(int axis, int value) {
    if (axis < 0 || axis > 1) return;
    const StickAxis &s = stickAxes[axis];
    // with no jump button (while the pad is being bound) the stick's up jumps
    int upJumps = axis == 1 && JUMP_BUTTON == -1;
    if (value < -STICK_DEAD_ZONE) {
        press(s.negative, s.positive);
        keyType = 2;
        if (upJumps) lastKey |= INPUT_JUMP;
    } else if (value > STICK_DEAD_ZONE) {
        press(s.positive, s.negative);
        keyType = 2;
    } else if (keyType == 2) {
        // only a stick that moved last may let go: a held d-pad button stays held
        if (!releaseIfHeld(s.positive)) releaseIfHeld(s.negative);
        if (upJumps) releaseIfHeld(INPUT_JUMP);
    }
}

// An unbound direction (-1) would otherwise match every hat position.
static int hatHas(int value, int mask) { return mask >= 0 && (value & mask) != 0; }

static void moveHat(int value) {
    if (hatHas(value, UP_BUTTON)) {
        press(INPUT_UP, INPUT_DOWN);
        keyType = 2;
    } else if (hatHas(value, DOWN_BUTTON)) {
        press(INPUT_DOWN, INPUT_UP);
        keyType = 2;
    }
    if (hatHas(value, LEFT_BUTTON)) {
        press(INPUT_LEFT, INPUT_RIGHT);
        keyType = 2;
    } else if (hatHas(value, RIGHT_BUTTON)) {
        press(INPUT_RIGHT, INPUT_LEFT);
        keyType = 2;
    } else if (value == HAT_CENTERED && keyType == 2) {
        if (!releaseIfHeld(INPUT_DOWN)) releaseIfHeld(INPUT_UP);
        if (!releaseIfHeld(INPUT_RIGHT)) releaseIfHeld(INPUT_LEFT);
    }
}

static void pressPadButton(int button) {
    lastJButton = button;
    lastKeySym = 0;
    for (const PadButton &b : padPresses)
        if (button == *b.binding) {
            // unlike keys and stick, a pad button leaves the opposite direction held
            lastKey |= b.bit;
            if (b.direction) keyType = 1;
            return;
        }
}

static void releasePadButton(int button) {
    lastKeySym = 0;
    for (const PadButton &b : padReleases)
        if (button == *b.binding) {
            release(b.bit);
            if (b.direction) keyType = 0;
            return;
        }
}

void handleEvent(const InputEvent *event) {
    if (takeDesktopKey(event)) return;
    switch (event->type) {
    case EVENT_KEY_DOWN: pressKey(*event); break;
    case EVENT_KEY_UP: releaseKey(*event); break;
    case EVENT_MOUSE_DOWN: pressMouse(*event); break;
    case EVENT_PAD_AXIS: moveAxis(event->axis, event->value); break;
    case EVENT_PAD_HAT: moveHat(event->value); break;
    case EVENT_PAD_DOWN: pressPadButton(event->button); break;
    case EVENT_PAD_UP: releasePadButton(event->button); break;
    case EVENT_QUIT: done = 1; break;
    default: break;
    }
}

static InputEvent keyEvent(int type, int key) {
    InputEvent e = {};
    e.type = type;
    e.key = key;
    return e;
}

int pollDevices(InputEvent *event) {
    if (releasePending) {
        *event = pendingRelease;
        releasePending = 0;
        return 1;
    }
    if (!pollPlatformEvent(event)) return 0;
    // the player is elsewhere: the game pauses as if the pause key had been tapped, so that a
    // recording holds a plain key and its replay needs no window at all
    if (event->type == EVENT_FOCUS_LOST && pauseOnFocusLoss && PAUSE_KEY > 0) {
        *event = keyEvent(EVENT_KEY_DOWN, PAUSE_KEY);
        pendingRelease = keyEvent(EVENT_KEY_UP, PAUSE_KEY);
        releasePending = 1;
    }
    return 1;
}

void setEventSource(EventSource source) { eventSource = source ? source : pollDevices; }

static int pollEvent(InputEvent *event) { return eventSource(event); }

void checkInput() {
    lastKeyTyped = 0;
    InputEvent event;
    while (pollEvent(&event)) handleEvent(&event);
    // a signal asks for the end as the window's close button does, and keeps asking
    if (quitSignalled()) done = 1;
}

void waitKeyUp() {
    // keyboard keys are not waited for: their release simply arrives with the next poll
    do {
        platformDelay(WAIT_STEP_MS);
        pumpPlatformEvents();
    } while (padButtonHeld() && !quitSignalled());
    lastJButton = -1;
    lastKeySym = 0;
    lastKeyTyped = 0;
    lastKey = 0;
}

void checkMouseLine(int *x, int *y, int, int height, int lineHeight, int *line) {
    if (!line) {
        if (x) *x = lastmx;
        if (x && y) *y = lastmy;
    } else {
        int top = (x && y) ? *y : 0;
        *line = (lastmy >= top && lastmy < top + height) ? (lastmy - top) / lineHeight + 1 : -1;
    }
    lastmx = -1;
    lastmy = -1;
}

int captureTimeout() { return set50HZMode ? CAPTURE_FRAMES_50HZ : CAPTURE_FRAMES_60HZ; }

static int isOneOf(int value, int *const *bindings, int count) {
    for (int i = 0; i < count; i++)
        if (value == *bindings[i]) return 1;
    return 0;
}

// Stores a captured binding and moves the capture on; the last step ends it.
static void acceptCapture(int *slot, int value, int steps) {
    *slot = value;
    cfgStep++;
    if (cfgStep == steps)
        cfgStatus = 0;
    else
        key_timeout = captureTimeout();
    cfgUsed = 0;
}

void configKey(int *slot) {
    if (slot && lastKeySym > 0) {
        if (isOneOf(lastKeySym, captureKeys, CAPTURE_KEYS))
            cfgUsed = 1;
        else
            acceptCapture(slot, lastKeySym, CAPTURE_KEYS);
    }
    waitKeyUp();
}

void configButton(int *slot) {
    cfgUsed = 0;
    if (slot && lastJButton != -1) {
        if (isOneOf(lastJButton, captureButtons, CAPTURE_BUTTONS))
            cfgUsed = 1;
        else
            acceptCapture(slot, lastJButton, CAPTURE_BUTTONS);
    }
    waitKeyUp();
}

// Controller mappings beside glump4.cfg reach the pad before it opens (SDL2 only).
void openJoystick() {
    addPadMappings(filename(configFolder, "gamecontrollerdb", "txt"));
    openPad();
}

void closeJoystick() { closePad(); }

int hasJoystick() { return hasPad(); }
