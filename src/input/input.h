#ifndef GLUMP_INPUT_INPUT_H
#define GLUMP_INPUT_INPUT_H

// Action bits: held bits of lastKey, and the codes lastKeyTyped reports on release.
enum {
    INPUT_SELECT = 0x001,
    INPUT_START = 0x002,
    INPUT_PAUSE = 0x004,
    INPUT_JUMP = 0x008,
    INPUT_LEFT = 0x010,
    INPUT_RIGHT = 0x020,
    INPUT_DOWN = 0x040,
    INPUT_UP = 0x080,
    // released letters, typed codes only
    INPUT_KEY_D = 0x100,
    INPUT_KEY_L = 0x200,
    INPUT_KEY_R = 0x400,
    INPUT_KEY_C = 0x800
};

// Default bindings. The direction buttons double as the hat's direction masks.
enum {
    DEFAULT_UP_KEY = 273,
    DEFAULT_DOWN_KEY = 274,
    DEFAULT_LEFT_KEY = 276,
    DEFAULT_RIGHT_KEY = 275,
    DEFAULT_JUMP_KEY = 306,
    DEFAULT_PAUSE_KEY = 27,
    DEFAULT_START_KEY = 13,
    DEFAULT_UP_BUTTON = 1,
    DEFAULT_DOWN_BUTTON = 4,
    DEFAULT_LEFT_BUTTON = 8,
    DEFAULT_RIGHT_BUTTON = 2,
    DEFAULT_JUMP_BUTTON = 0,
    DEFAULT_PAUSE_BUTTON = 3,
    DEFAULT_START_BUTTON = 7,
    DEFAULT_SELECT_BUTTON = 6
};

// Keys and buttons bound to each action; -1 is unbound.
extern int UP_KEY, DOWN_KEY, LEFT_KEY, RIGHT_KEY, JUMP_KEY, PAUSE_KEY, START_KEY;
extern int UP_BUTTON, DOWN_BUTTON, LEFT_BUTTON, RIGHT_BUTTON, JUMP_BUTTON, PAUSE_BUTTON,
    START_BUTTON, SELECT_BUTTON;

extern int lastKey;       // held action bits
extern int lastKeyTyped;  // the action released during the last poll, 0 if none
extern int lastKeySym;    // key symbol last pressed, 0 after a joystick button
extern int lastJButton;   // joystick button last pressed, -1 after a key
extern int keyType;       // last direction from: 1 pad button down, 0 pad button up, 2 stick or hat
extern int lastMouse;     // last mouse button pressed + 1, 0 when consumed
extern int lastmx, lastmy;  // last click in back-buffer pixels, -1 when consumed
extern int done;          // quit request: the window was closed, or a signal (input/signals.h)
extern int skipX;         // level-skip cheat enabled when positive
extern int skipLevel;     // the level-skip key was pressed
// Set by the play loop around its key check while play runs (a level, the hero alive, no
// pause menu, the start phase over): losing the window's focus then taps the pause key.
extern int pauseOnFocusLoss;

// Binding capture of the options screen, stepped by configKey and configButton.
extern int cfgStep, cfgStatus, cfgUsed, key_timeout;

void resetDefaultControls();
// Drains the event queue into the input state; once per frame.
void checkInput();
// Waits until no joystick button is held, then forgets all input.
void waitKeyUp();
// Maps the last click onto a list of lines of equal height starting at *y; consumes the click.
void checkMouseLine(int *x, int *y, int ignored, int height, int lineHeight, int *line);
// One capture step: binds the key or button last pressed to *slot unless it is already in use.
void configKey(int *slot);
void configButton(int *slot);
// Frames a capture waits for input: ten seconds at the running frame rate.
int captureTimeout();

// The first joystick, opened at start-up when present.
void openJoystick();
void closeJoystick();
int hasJoystick();

#endif
