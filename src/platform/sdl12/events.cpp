// SDL 1.2 input and clock: events become the game's own records, key numbers pass unchanged.
#include <SDL.h>

#include "platform/platform.h"

static SDL_Joystick *joystick = nullptr;

static void keyOf(const SDL_Event &e, InputEvent *out) {
    out->type = e.type == SDL_KEYDOWN ? EVENT_KEY_DOWN : EVENT_KEY_UP;
    out->key = e.key.keysym.sym;
    out->mod = e.key.keysym.mod;
}

// 1 when the event is one the game listens to, filled into out
static int translate(const SDL_Event &e, InputEvent *out) {
    *out = {};
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: keyOf(e, out); return 1;
    case SDL_MOUSEBUTTONDOWN:
        out->type = EVENT_MOUSE_DOWN;
        out->button = e.button.button;
        out->x = e.button.x;
        out->y = e.button.y;
        return 1;
    case SDL_JOYAXISMOTION:
        out->type = EVENT_PAD_AXIS;
        out->axis = e.jaxis.axis;
        out->value = e.jaxis.value;
        return 1;
    case SDL_JOYHATMOTION:
        out->type = EVENT_PAD_HAT;
        out->value = e.jhat.value;
        return 1;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        out->type = e.type == SDL_JOYBUTTONDOWN ? EVENT_PAD_DOWN : EVENT_PAD_UP;
        out->button = e.jbutton.button;
        return 1;
    case SDL_QUIT: out->type = EVENT_QUIT; return 1;
    case SDL_ACTIVEEVENT:
        if (!(e.active.state & SDL_APPINPUTFOCUS)) return 0;
        out->type = e.active.gain ? EVENT_FOCUS_GAINED : EVENT_FOCUS_LOST;
        return 1;
    default: return 0;
    }
}

int pollPlatformEvent(InputEvent *event) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (translate(e, event)) return 1;
    return 0;
}

void pumpPlatformEvents() { SDL_PumpEvents(); }

void openPad() {
    // a missing pad is normal: the game is played from the keyboard then
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    if (SDL_NumJoysticks() > 0) joystick = SDL_JoystickOpen(0);
    SDL_JoystickEventState(SDL_ENABLE);
}

void addPadMappings(const char *) {}

void closePad() {
    if (joystick) SDL_JoystickClose(joystick);
    joystick = nullptr;
}

int hasPad() { return joystick != nullptr; }

int padButtonHeld() {
    if (!joystick) return 0;
    int buttons = SDL_JoystickNumButtons(joystick);
    for (int i = 0; i < buttons; i++)
        if (SDL_JoystickGetButton(joystick, i)) return 1;
    return 0;
}

uint32_t platformTicks() { return SDL_GetTicks(); }

void platformDelay(int milliseconds) { SDL_Delay(milliseconds); }
