// SDL2 key codes in the game's key numbers (SDL 1.2's), so glump4.cfg, bindings and recordings
// mean the same keys with both backends. A key that types a Latin-1 character has that
// character as its code in both; every other key is named in the table.
#include <SDL.h>

#include "platform/keys.h"
#include "platform/sdl2/backend.h"

enum { LAST_CHARACTER = 255 };

struct KeyPair {
    SDL_Keycode sdl;
    int game;
};

static const KeyPair namedKeys[] = {
    {SDLK_UP, KEY_UP},
    {SDLK_DOWN, KEY_DOWN},
    {SDLK_RIGHT, KEY_RIGHT},
    {SDLK_LEFT, KEY_LEFT},
    {SDLK_INSERT, KEY_INSERT},
    {SDLK_HOME, KEY_HOME},
    {SDLK_END, KEY_END},
    {SDLK_PAGEUP, KEY_PAGEUP},
    {SDLK_PAGEDOWN, KEY_PAGEDOWN},
    {SDLK_F1, KEY_F1},
    {SDLK_F2, KEY_F2},
    {SDLK_F3, KEY_F3},
    {SDLK_F4, KEY_F4},
    {SDLK_F5, KEY_F5},
    {SDLK_F6, KEY_F6},
    {SDLK_F7, KEY_F7},
    {SDLK_F8, KEY_F8},
    {SDLK_F9, KEY_F9},
    {SDLK_F10, KEY_F10},
    {SDLK_F11, KEY_F11},
    {SDLK_F12, KEY_F12},
    {SDLK_F13, KEY_F13},
    {SDLK_F14, KEY_F14},
    {SDLK_F15, KEY_F15},
    {SDLK_KP_0, KEY_KP0},
    {SDLK_KP_1, KEY_KP1},
    {SDLK_KP_2, KEY_KP2},
    {SDLK_KP_3, KEY_KP3},
    {SDLK_KP_4, KEY_KP4},
    {SDLK_KP_5, KEY_KP5},
    {SDLK_KP_6, KEY_KP6},
    {SDLK_KP_7, KEY_KP7},
    {SDLK_KP_8, KEY_KP8},
    {SDLK_KP_9, KEY_KP9},
    {SDLK_KP_PERIOD, KEY_KP_PERIOD},
    {SDLK_KP_DIVIDE, KEY_KP_DIVIDE},
    {SDLK_KP_MULTIPLY, KEY_KP_MULTIPLY},
    {SDLK_KP_MINUS, KEY_KP_MINUS},
    {SDLK_KP_PLUS, KEY_KP_PLUS},
    {SDLK_KP_ENTER, KEY_KP_ENTER},
    {SDLK_KP_EQUALS, KEY_KP_EQUALS},
    {SDLK_NUMLOCKCLEAR, KEY_NUMLOCK},
    {SDLK_CAPSLOCK, KEY_CAPSLOCK},
    {SDLK_SCROLLLOCK, KEY_SCROLLOCK},
    {SDLK_RSHIFT, KEY_RSHIFT},
    {SDLK_LSHIFT, KEY_LSHIFT},
    {SDLK_RCTRL, KEY_RCTRL},
    {SDLK_LCTRL, KEY_LCTRL},
    {SDLK_RALT, KEY_RALT},
    {SDLK_LALT, KEY_LALT},
    // the X window system's Super keys were SDL 1.2's "super"; SDL2 calls them GUI
    {SDLK_LGUI, KEY_LSUPER},
    {SDLK_RGUI, KEY_RSUPER},
    {SDLK_MODE, KEY_MODE},
    {SDLK_HELP, KEY_HELP},
    {SDLK_PRINTSCREEN, KEY_PRINT},
    {SDLK_SYSREQ, KEY_SYSREQ},
    {SDLK_PAUSE, KEY_PAUSE},
    // the menu key of PC keyboards is SDL2's "application" key
    {SDLK_APPLICATION, KEY_MENU},
    {SDLK_MENU, KEY_MENU},
    {SDLK_POWER, KEY_POWER},
    {SDLK_UNDO, KEY_UNDO},
    {SDLK_CLEAR, KEY_CLEAR},
};

int gameKeyOf(SDL_Keycode key) {
    if (key >= 0 && key <= LAST_CHARACTER) return key;
    for (const KeyPair &k : namedKeys)
        if (k.sdl == key) return k.game;
    return KEY_UNKNOWN;
}

struct ModPair {
    int sdl;
    int game;
};

static const ModPair modifiers[] = {
    {KMOD_LSHIFT, KEYMOD_LSHIFT}, {KMOD_RSHIFT, KEYMOD_RSHIFT}, {KMOD_LCTRL, KEYMOD_LCTRL},
    {KMOD_RCTRL, KEYMOD_RCTRL},   {KMOD_LALT, KEYMOD_LALT},     {KMOD_RALT, KEYMOD_RALT},
    {KMOD_LGUI, KEYMOD_LMETA},    {KMOD_RGUI, KEYMOD_RMETA},    {KMOD_NUM, KEYMOD_NUM},
    {KMOD_CAPS, KEYMOD_CAPS},     {KMOD_MODE, KEYMOD_MODE},
};

int gameModsOf(int mods) {
    int game = KEYMOD_NONE;
    for (const ModPair &m : modifiers)
        if (mods & m.sdl) game |= m.game;
    return game;
}
