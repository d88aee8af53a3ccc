// SDL2 input and clock: events become the game's own records as SDL 1.2 reported them: key
// numbers translated, no key repeat, clicks in frame pixels, the wheel as buttons 4 and 5.
#include <SDL.h>

#include "platform/platform.h"
#include "platform/sdl2/backend.h"

enum { WHEEL_UP_BUTTON = 4, WHEEL_DOWN_BUTTON = 5 };

// SDL 1.2 counted the wheel as buttons 4 and 5, so the extra buttons came after them
struct MouseButton {
    int sdl;
    int game;
};

static const MouseButton mouseButtons[] = {{SDL_BUTTON_LEFT, 1},
                                           {SDL_BUTTON_MIDDLE, 2},
                                           {SDL_BUTTON_RIGHT, 3},
                                           {SDL_BUTTON_X1, 6},
                                           {SDL_BUTTON_X2, 7}};

static int keyOf(const SDL_KeyboardEvent &e, InputEvent *out) {
    // SDL 1.2 sends one press however long a key is held
    if (e.repeat) return 0;
    out->type = e.type == SDL_KEYDOWN ? EVENT_KEY_DOWN : EVENT_KEY_UP;
    out->key = gameKeyOf(e.keysym.sym);
    out->mod = gameModsOf(e.keysym.mod);
    return 1;
}

static int clickAt(int button, int x, int y, InputEvent *out) {
    out->type = EVENT_MOUSE_DOWN;
    out->button = button;
    windowToFrame(x, y, &out->x, &out->y);
    return 1;
}

static int mouseButtonOf(const SDL_MouseButtonEvent &e, InputEvent *out) {
    for (const MouseButton &b : mouseButtons)
        if (b.sdl == e.button) return clickAt(b.game, e.x, e.y, out);
    return 0;
}

static int wheelOf(const SDL_MouseWheelEvent &e, InputEvent *out) {
    int y = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    if (y == 0) return 0;
    int x = 0, top = 0;
    SDL_GetMouseState(&x, &top);
    return clickAt(y > 0 ? WHEEL_UP_BUTTON : WHEEL_DOWN_BUTTON, x, top, out);
}

static int windowEventOf(const SDL_WindowEvent &e, InputEvent *out) {
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: out->type = EVENT_FOCUS_GAINED; return 1;
    case SDL_WINDOWEVENT_FOCUS_LOST: out->type = EVENT_FOCUS_LOST; return 1;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
        // screens that draw only on a change must not leave a resized window empty
        redrawOutput();
        return 0;
    default: return 0;
    }
}

// 1 when the event is one the game listens to, filled into out
static int translate(const SDL_Event &e, InputEvent *out) {
    *out = {};
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return keyOf(e.key, out);
    case SDL_MOUSEBUTTONDOWN: return mouseButtonOf(e.button, out);
    case SDL_MOUSEWHEEL: return wheelOf(e.wheel, out);
    case SDL_QUIT: out->type = EVENT_QUIT; return 1;
    case SDL_WINDOWEVENT: return windowEventOf(e.window, out);
    default: return translatePadEvent(&e, out);
    }
}

int pollPlatformEvent(InputEvent *event) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (translate(e, event)) return 1;
    return 0;
}

void pumpPlatformEvents() { SDL_PumpEvents(); }

uint32_t platformTicks() { return SDL_GetTicks(); }

void platformDelay(int milliseconds) { SDL_Delay(milliseconds); }
