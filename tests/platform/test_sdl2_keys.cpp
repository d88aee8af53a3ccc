// SDL2 keys in the game's numbering, which is SDL 1.2's: every key the options screen can bind
// must arrive as the number glump4.cfg and recordings made with SDL 1.2 hold for it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/platform.h"
#include "platform/sdl2/backend.h"

namespace {

struct KeyCase {
    SDL_Keycode sdl;
    int sdl12;  // SDL 1.2's number of the same key
};

// the numbers written out as SDL 1.2's header has them, not taken from keys.h
const KeyCase keyCases[] = {
    {SDLK_RETURN, 13},     {SDLK_ESCAPE, 27},     {SDLK_SPACE, 32},      {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},         {SDLK_DELETE, 127},    {SDLK_MINUS, 45},      {SDLK_COMMA, 44},
    {SDLK_PERIOD, 46},     {SDLK_SLASH, 47},      {SDLK_SEMICOLON, 59},  {SDLK_QUOTE, 39},
    {SDLK_LEFTBRACKET, 91}, {SDLK_RIGHTBRACKET, 93}, {SDLK_BACKSLASH, 92}, {SDLK_BACKQUOTE, 96},
    {SDLK_EQUALS, 61},
    {SDLK_UP, 273},        {SDLK_DOWN, 274},      {SDLK_RIGHT, 275},     {SDLK_LEFT, 276},
    {SDLK_INSERT, 277},    {SDLK_HOME, 278},      {SDLK_END, 279},       {SDLK_PAGEUP, 280},
    {SDLK_PAGEDOWN, 281},
    {SDLK_F1, 282},        {SDLK_F2, 283},        {SDLK_F3, 284},        {SDLK_F4, 285},
    {SDLK_F5, 286},        {SDLK_F6, 287},        {SDLK_F7, 288},        {SDLK_F8, 289},
    {SDLK_F9, 290},        {SDLK_F10, 291},       {SDLK_F11, 292},       {SDLK_F12, 293},
    {SDLK_F13, 294},       {SDLK_F14, 295},       {SDLK_F15, 296},
    {SDLK_KP_0, 256},      {SDLK_KP_1, 257},      {SDLK_KP_2, 258},      {SDLK_KP_3, 259},
    {SDLK_KP_4, 260},      {SDLK_KP_5, 261},      {SDLK_KP_6, 262},      {SDLK_KP_7, 263},
    {SDLK_KP_8, 264},      {SDLK_KP_9, 265},      {SDLK_KP_PERIOD, 266}, {SDLK_KP_DIVIDE, 267},
    {SDLK_KP_MULTIPLY, 268}, {SDLK_KP_MINUS, 269}, {SDLK_KP_PLUS, 270},  {SDLK_KP_ENTER, 271},
    {SDLK_KP_EQUALS, 272},
    {SDLK_NUMLOCKCLEAR, 300}, {SDLK_CAPSLOCK, 301}, {SDLK_SCROLLLOCK, 302},
    {SDLK_RSHIFT, 303},    {SDLK_LSHIFT, 304},    {SDLK_RCTRL, 305},     {SDLK_LCTRL, 306},
    {SDLK_RALT, 307},      {SDLK_LALT, 308},      {SDLK_LGUI, 311},      {SDLK_RGUI, 312},
    {SDLK_MODE, 313},      {SDLK_HELP, 315},      {SDLK_PRINTSCREEN, 316}, {SDLK_SYSREQ, 317},
    {SDLK_PAUSE, 19},      {SDLK_APPLICATION, 319}, {SDLK_MENU, 319},    {SDLK_POWER, 320},
    {SDLK_UNDO, 322},      {SDLK_CLEAR, 12},
    // keys SDL 1.2 had no number for are unknown, which no binding takes
    {SDLK_VOLUMEUP, 0},    {SDLK_AUDIOPLAY, 0},   {SDLK_F24, 0},         {SDLK_UNKNOWN, 0},
};

TEST(Sdl2Keys, EveryBindableKeyHasItsSdl12Number) {
    for (const KeyCase &c : keyCases) EXPECT_EQ(gameKeyOf(c.sdl), c.sdl12) << SDL_GetKeyName(c.sdl);
    for (int i = 0; i < 26; i++) EXPECT_EQ(gameKeyOf(SDLK_a + i), 97 + i);
    for (int i = 0; i < 10; i++) EXPECT_EQ(gameKeyOf(SDLK_0 + i), 48 + i);
    // Latin-1 letters of other layouts (a German umlaut) keep their character, as in SDL 1.2
    EXPECT_EQ(gameKeyOf(0xE4), 0xE4);
}

TEST(Sdl2Keys, TheGameDefaultsAreTheKeysOfTheirNames) {
    // the default bindings: arrows, left Ctrl to jump, Escape to pause, Return to start
    EXPECT_EQ(gameKeyOf(SDLK_UP), KEY_UP);
    EXPECT_EQ(gameKeyOf(SDLK_LCTRL), KEY_LCTRL);
    EXPECT_EQ(gameKeyOf(SDLK_ESCAPE), KEY_ESCAPE);
    EXPECT_EQ(gameKeyOf(SDLK_RETURN), KEY_RETURN);
}

TEST(Sdl2Keys, ModifiersBecomeSdl12Bits) {
    struct ModCase {
        int sdl, game;
    };
    const ModCase cases[] = {
        {KMOD_NONE, 0},
        {KMOD_LSHIFT, 0x0001},
        {KMOD_RSHIFT, 0x0002},
        {KMOD_LCTRL, 0x0040},
        {KMOD_RCTRL, 0x0080},
        {KMOD_LALT, 0x0100},
        {KMOD_RALT, 0x0200},
        {KMOD_LGUI, 0x0400},
        {KMOD_RGUI, 0x0800},
        {KMOD_NUM, 0x1000},
        {KMOD_CAPS, 0x2000},
        {KMOD_MODE, 0x4000},
        // scroll lock was no modifier in SDL 1.2
        {KMOD_SCROLL, 0},
        {KMOD_LALT | KMOD_CAPS | KMOD_RSHIFT, 0x0100 | 0x2000 | 0x0002},
    };
    for (const ModCase &c : cases) EXPECT_EQ(gameModsOf(c.sdl), c.game) << std::hex << c.sdl;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod, int repeat) {
    SDL_Event e = {};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = static_cast<Uint8>(repeat);
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

TEST(Sdl2Keys, HeldKeysDoNotRepeat) {
    ASSERT_EQ(startVideo(), 0) << platformError();
    SDL_Event events[] = {keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 0),
                          keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1),
                          keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1),
                          keyEvent(SDL_KEYUP, SDLK_RETURN, KMOD_NONE, 0)};
    for (SDL_Event &e : events) SDL_PushEvent(&e);
    InputEvent got[4] = {};
    int n = 0;
    while (n < 4 && pollPlatformEvent(&got[n])) n++;
    ASSERT_EQ(n, 2);
    EXPECT_EQ(got[0].type, EVENT_KEY_DOWN);
    EXPECT_EQ(got[0].key, 13);
    EXPECT_EQ(got[0].mod, KEYMOD_LALT);
    EXPECT_EQ(got[1].type, EVENT_KEY_UP);
    EXPECT_EQ(got[1].key, 13);
    stopPlatform();
}

}  // namespace
