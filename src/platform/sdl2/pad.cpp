// The pad on SDL2: a controller SDL's mapping database knows is reported in the game's default
// pad numbering, so it plays with no binding at all; any other joystick reports its raw
// buttons, hats and axes as on SDL 1.2. A pad plugged in later is taken at once; pulling out
// the pad in use reads as a lost focus, which pauses a running level.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/sdl2/backend.h"

enum { NO_PAD = -1, MAPPING_LINE_SIZE = 2048, PATH_SIZE = 1100, MAX_MAPPINGS_BYTES = 4 << 20 };

static SDL_GameController *controller = nullptr;
static SDL_Joystick *joystick = nullptr;  // the controller's own while there is one
static SDL_JoystickID padId = NO_PAD;
static int hatBits = HAT_CENTERED;
static char mappingsPath[PATH_SIZE];

// A controller's button as the game numbers it: the game's defaults are jump 0, pause 3,
// select 6, start 7, and 1, 2, 4 and 8 double as the hat's direction masks, so buttons with
// no default job keep clear of those four numbers; the d-pad is the hat.
struct ControllerButton {
    SDL_GameControllerButton button;
    int padButton;  // -1 for the d-pad
    int hatBit;
};

static const ControllerButton controllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, 0, 0},
    {SDL_CONTROLLER_BUTTON_B, 3, 0},
    {SDL_CONTROLLER_BUTTON_BACK, 6, 0},
    {SDL_CONTROLLER_BUTTON_START, 7, 0},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5, 0},
    {SDL_CONTROLLER_BUTTON_X, 9, 0},
    {SDL_CONTROLLER_BUTTON_Y, 10, 0},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 11, 0},
    {SDL_CONTROLLER_BUTTON_GUIDE, 12, 0},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 13, 0},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 14, 0},
    {SDL_CONTROLLER_BUTTON_MISC1, 15, 0},
    {SDL_CONTROLLER_BUTTON_PADDLE1, 16, 0},
    {SDL_CONTROLLER_BUTTON_PADDLE2, 17, 0},
    {SDL_CONTROLLER_BUTTON_PADDLE3, 18, 0},
    {SDL_CONTROLLER_BUTTON_PADDLE4, 19, 0},
    {SDL_CONTROLLER_BUTTON_TOUCHPAD, 20, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, -1, HAT_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1, HAT_RIGHT},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, HAT_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, HAT_LEFT},
};

static const ControllerButton *findButton(int button) {
    for (const ControllerButton &b : controllerButtons)
        if (b.button == button) return &b;
    return nullptr;
}

// ---- the mapping database

// One line of mappings; a faulty one is named once and skipped. Lines for other systems
// are skipped quietly, as SDL's own reader does.
static void addMappingLine(char *line, const char *source, int number) {
    size_t n = std::strcspn(line, "\r\n");
    line[n] = 0;
    if (line[0] == 0 || line[0] == '#') return;
    const char *platform = std::strstr(line, "platform:");
    if (platform) {
        const char *name = SDL_GetPlatform();
        if (SDL_strncasecmp(platform + 9, name, std::strlen(name)) != 0) return;
    }
    if (SDL_GameControllerAddMapping(line) < 0)
        std::fprintf(stderr, "glump4: %s line %d: %s; the mapping is skipped\n", source, number,
                     SDL_GetError());
}

static void addMappingText(const char *text, const char *source) {
    char line[MAPPING_LINE_SIZE];
    int number = 0;
    while (*text) {
        size_t length = std::strcspn(text, "\n");
        number++;
        if (length < sizeof line) {
            std::memcpy(line, text, length);
            line[length] = 0;
            addMappingLine(line, source, number);
        } else {
            std::fprintf(stderr, "glump4: %s line %d is too long; the mapping is skipped\n",
                         source, number);
        }
        text += length;
        if (*text) text++;
    }
}

static void loadMappingsFile(const char *path) {
    FILE *f = std::fopen(path, "rb");
    if (!f) return;  // no database of the player's own: SDL's built-in one serves
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAX_MAPPINGS_BYTES) {
        std::fprintf(stderr, "glump4: %s is not a file of at most %d bytes; not read\n", path,
                     MAX_MAPPINGS_BYTES);
        std::fclose(f);
        return;
    }
    char *text = static_cast<char *>(SDL_malloc(static_cast<size_t>(st.st_size) + 1));
    size_t got = text ? std::fread(text, 1, static_cast<size_t>(st.st_size), f) : 0;
    std::fclose(f);
    if (!text) return;
    text[got] = 0;
    addMappingText(text, path);
    SDL_free(text);
}

void addPadMappings(const char *path) {
    if (!path) path = "";
    if (std::strlen(path) >= sizeof mappingsPath) {
        std::fprintf(stderr, "glump4: the path of %s is too long; its mappings are not read\n", path);
        path = "";
    }
    SDL_strlcpy(mappingsPath, path, sizeof mappingsPath);
}

// ---- opening and closing

static void openDevice(int index) {
    if (SDL_IsGameController(index)) {
        controller = SDL_GameControllerOpen(index);
        joystick = controller ? SDL_GameControllerGetJoystick(controller) : nullptr;
    } else {
        joystick = SDL_JoystickOpen(index);
    }
    padId = joystick ? SDL_JoystickInstanceID(joystick) : NO_PAD;
    hatBits = HAT_CENTERED;
}

static void openFirstDevice() {
    if (SDL_NumJoysticks() > 0) openDevice(0);
}

void openPad() {
    // a missing pad is normal: the game is played from the keyboard then
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    // SDL has read the variable already; read again, each faulty line is named
    const char *env = SDL_getenv("SDL_GAMECONTROLLERCONFIG");
    if (env) addMappingText(env, "SDL_GAMECONTROLLERCONFIG");
    if (mappingsPath[0]) loadMappingsFile(mappingsPath);
    openFirstDevice();
}

void closePad() {
    if (controller)
        SDL_GameControllerClose(controller);
    else if (joystick)
        SDL_JoystickClose(joystick);
    controller = nullptr;
    joystick = nullptr;
    padId = NO_PAD;
}

int hasPad() { return joystick != nullptr; }

int padButtonHeld() {
    // the d-pad is the hat, which SDL 1.2 never counted as a button held
    if (controller) {
        for (const ControllerButton &b : controllerButtons)
            if (b.padButton >= 0 && SDL_GameControllerGetButton(controller, b.button)) return 1;
        return 0;
    }
    if (!joystick) return 0;
    int buttons = SDL_JoystickNumButtons(joystick);
    for (int i = 0; i < buttons; i++)
        if (SDL_JoystickGetButton(joystick, i)) return 1;
    return 0;
}

// ---- events

static int controllerButton(const SDL_ControllerButtonEvent &e, int down, InputEvent *out) {
    const ControllerButton *b = findButton(e.button);
    if (!b) return 0;
    if (b->padButton < 0) {
        hatBits = down ? (hatBits | b->hatBit) : (hatBits & ~b->hatBit);
        out->type = EVENT_PAD_HAT;
        out->value = hatBits;
        return 1;
    }
    out->type = down ? EVENT_PAD_DOWN : EVENT_PAD_UP;
    out->button = b->padButton;
    return 1;
}

static int deviceAdded(int index) {
    if (!joystick) openDevice(index);
    return 0;
}

static int deviceRemoved(SDL_JoystickID id, InputEvent *out) {
    if (id != padId) return 0;
    closePad();
    openFirstDevice();
    out->type = EVENT_FOCUS_LOST;
    return 1;
}

// Raw joystick events count only for a pad no mapping knows; a controller's come mapped.
static bool isRawPad(SDL_JoystickID id) { return !controller && joystick && id == padId; }

int translatePadEvent(const SDL_Event *e, InputEvent *out) {
    switch (e->type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (!controller || e->cbutton.which != padId) return 0;
        return controllerButton(e->cbutton, e->type == SDL_CONTROLLERBUTTONDOWN, out);
    case SDL_CONTROLLERAXISMOTION:
        if (!controller || e->caxis.which != padId) return 0;
        out->type = EVENT_PAD_AXIS;
        out->axis = e->caxis.axis;
        out->value = e->caxis.value;
        return 1;
    case SDL_JOYAXISMOTION:
        if (!isRawPad(e->jaxis.which)) return 0;
        out->type = EVENT_PAD_AXIS;
        out->axis = e->jaxis.axis;
        out->value = e->jaxis.value;
        return 1;
    case SDL_JOYHATMOTION:
        if (!isRawPad(e->jhat.which)) return 0;
        out->type = EVENT_PAD_HAT;
        out->value = e->jhat.value;
        return 1;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (!isRawPad(e->jbutton.which)) return 0;
        out->type = e->type == SDL_JOYBUTTONDOWN ? EVENT_PAD_DOWN : EVENT_PAD_UP;
        out->button = e->jbutton.button;
        return 1;
    case SDL_JOYDEVICEADDED: return deviceAdded(e->jdevice.which);
    case SDL_JOYDEVICEREMOVED: return deviceRemoved(e->jdevice.which, out);
    default: return 0;
    }
}
