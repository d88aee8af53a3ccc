// The SDL2 output: where a frame lands in windows of every shape, that the pixels shown are the
// frame's (16 and 24 bits, bars black), full screen and back, and clicks in frame pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl2/backend.h"

namespace {

struct FitCase {
    int outW, outH, frameW, frameH;
    int scale, x, y;
};

// whole multiples only, at least 1, centred; 320 x 240 frames in steps of 320 x 240, the 2x
// scalers' 640 x 480 frames in steps of 640 x 480
const FitCase fitCases[] = {
    {320, 240, 320, 240, 1, 0, 0},
    {641, 481, 320, 240, 2, 0, 0},
    {1280, 720, 320, 240, 3, 160, 0},
    {1920, 1080, 320, 240, 4, 320, 60},
    {2560, 1600, 320, 240, 6, 320, 80},
    {959, 2000, 320, 240, 2, 159, 760},
    {640, 480, 640, 480, 1, 0, 0},
    {1280, 720, 640, 480, 1, 320, 120},
    {1920, 1080, 640, 480, 2, 320, 60},
    {3840, 2160, 640, 480, 4, 640, 120},
    {1279, 959, 640, 480, 1, 319, 239},
    // smaller than the frame: still 1, centred, the edges cut
    {200, 150, 320, 240, 1, -60, -45},
    {0, 0, 640, 480, 1, -320, -240},
};

TEST(Sdl2Letterbox, LargestWholeMultipleCentred) {
    for (const FitCase &c : fitCases) {
        Letterbox box = fitFrame(c.outW, c.outH, c.frameW, c.frameH);
        SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH << " frame " << c.frameW);
        EXPECT_EQ(box.scale, c.scale);
        EXPECT_EQ(box.w, c.frameW * c.scale);
        EXPECT_EQ(box.h, c.frameH * c.scale);
        EXPECT_EQ(box.x, c.x);
        EXPECT_EQ(box.y, c.y);
    }
}

struct PointCase {
    int x, y;    // output pixels
    int fx, fy;  // frame pixels
};

struct FillCase {
    int outW, outH;
    int x, y, w, h;
};

// a 320 x 240 frame as large as it goes, keeping 4:3
const FillCase fillCases[] = {
    {1280, 720, 160, 0, 960, 720},   {720, 720, 0, 90, 720, 540},   {480, 320, 27, 0, 426, 320},
    {1100, 700, 83, 0, 933, 700},    {640, 480, 0, 0, 640, 480},    {854, 480, 107, 0, 640, 480},
    {300, 1000, 0, 387, 300, 225},   {1, 1, 0, 0, 1, 0},
};

TEST(Sdl2Letterbox, FillingKeepsTheShape) {
    for (const FillCase &c : fillCases) {
        Letterbox box = fillFrame(c.outW, c.outH, 320, 240);
        SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH);
        EXPECT_EQ(box.x, c.x);
        EXPECT_EQ(box.y, c.y);
        EXPECT_EQ(box.w, c.w);
        EXPECT_EQ(box.h, c.h);
    }
}

TEST(Sdl2Letterbox, DisplaySizeFromTheLauncher) {
    struct Case {
        const char *width, *height;
        int w, h;
    };
    const Case cases[] = {
        {"1280", "720", 1280, 720}, {"640", "480", 640, 480},   {"16384", "1", 16384, 1},
        {nullptr, "480", 0, 0},     {"640", nullptr, 0, 0},     {"", "", 0, 0},
        {"0", "480", 0, 0},         {"640x", "480", 0, 0},      {"-640", "480", 0, 0},
        {"16385", "480", 0, 0},     {"99999999999999999999", "480", 0, 0}, {" 640", "480", 0, 0},
    };
    for (const Case &c : cases) {
        int w = -1, h = -1;
        readDisplaySize(c.width, c.height, &w, &h);
        EXPECT_EQ(w, c.w) << (c.width ? c.width : "null") << " " << (c.height ? c.height : "null");
        EXPECT_EQ(h, c.h) << (c.width ? c.width : "null") << " " << (c.height ? c.height : "null");
    }
}

TEST(Sdl2Letterbox, OutputPointsInFramePixels) {
    // a 320 x 240 frame three times in 1280 x 720: bars of 160 left and right
    Letterbox box = fitFrame(1280, 720, 320, 240);
    const PointCase cases[] = {
        {160, 0, 0, 0},     {162, 2, 0, 0},       {163, 3, 1, 1},   {1119, 719, 319, 239},
        {100, 10, 0, 3},    {1279, 719, 319, 239}, {640, 360, 160, 120}, {-5, -5, 0, 0},
    };
    for (const PointCase &c : cases) {
        int fx = -1, fy = -1;
        outputToFrame(&box, c.x, c.y, &fx, &fy);
        EXPECT_EQ(fx, c.fx) << c.x << "," << c.y;
        EXPECT_EQ(fy, c.fy) << c.x << "," << c.y;
    }
    // filling 1100 x 700: 933 x 700 from x 83, 2.9 output pixels a frame pixel
    Letterbox filled = fillFrame(1100, 700, 320, 240);
    const PointCase fillPoints[] = {
        {83, 0, 0, 0}, {1015, 699, 319, 239}, {549, 350, 159, 120}, {10, 10, 0, 3}, {1099, 0, 319, 0},
    };
    for (const PointCase &c : fillPoints) {
        int fx = -1, fy = -1;
        outputToFrame(&filled, c.x, c.y, &fx, &fy);
        EXPECT_EQ(fx, c.fx) << c.x << "," << c.y;
        EXPECT_EQ(fy, c.fy) << c.x << "," << c.y;
    }
}

// A frame whose every pixel tells where it is, in the frame's own format.
struct TestFrame {
    std::vector<uint8_t> bytes;
    Frame frame;
};

// neighbours differ by a step that survives 16 bits: 8 in red across, 4 in green down
void colourAt(int x, int y, int *r, int *g, int *b) {
    *r = x * 8 & 0xFF;
    *g = y * 4 & 0xFF;
    *b = (x / 32 + y / 64 * 10) * 8 & 0xFF;
}

// what a pixel of the frame looks like once shown, 16-bit pixels widened to 8 bits a colour
// (SDL's ways of widening differ by one at most, which the comparison allows)
uint32_t shownAt(int x, int y, int bytesPerPixel) {
    int r, g, b;
    colourAt(x, y, &r, &g, &b);
    if (bytesPerPixel == 2) {
        r = (r >> 3) << 3 | r >> 5;
        g = (g >> 2) << 2 | g >> 6;
        b = (b >> 3) << 3 | b >> 5;
    }
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

bool near(uint32_t a, uint32_t b, int slack) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d > slack || d < -slack) return false;
    }
    return true;
}

TestFrame makeFrame(int w, int h, int bytesPerPixel) {
    TestFrame t;
    int pitch = w * bytesPerPixel + 4;  // a pitch wider than the row, as surfaces may have
    t.bytes.assign(static_cast<size_t>(pitch) * h, 0xAA);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int r, g, b;
            colourAt(x, y, &r, &g, &b);
            uint8_t *p = &t.bytes[static_cast<size_t>(y) * pitch + x * bytesPerPixel];
            if (bytesPerPixel == 2) {
                int v = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
                p[0] = static_cast<uint8_t>(v & 0xFF);
                p[1] = static_cast<uint8_t>(v >> 8);
            } else {
                p[0] = static_cast<uint8_t>(b);  // stored blue, green, red
                p[1] = static_cast<uint8_t>(g);
                p[2] = static_cast<uint8_t>(r);
            }
        }
    t.frame = {t.bytes.data(), w, h, pitch, bytesPerPixel};
    return t;
}

struct Shown {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; }
};

Shown readOutput() {
    Shown s;
    SDL_Renderer *r = SDL_GetRenderer(outputWindow());
    SDL_GetRendererOutputSize(r, &s.w, &s.h);
    s.px.resize(static_cast<size_t>(s.w) * s.h);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, s.px.data(), s.w * 4);
    return s;
}

void drainEvents() {
    InputEvent e;
    while (pollPlatformEvent(&e)) {
    }
}

// A click of the window's point as SDL reports it, and the game's events it becomes (drained to
// the end, as the game does every frame); how many clicks came out.
int clickThrough(int x, int y, int button, InputEvent *got) {
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(outputWindow());
    e.button.button = static_cast<Uint8>(button);
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    InputEvent event = {};
    int found = 0;
    while (pollPlatformEvent(&event))
        if (event.type == EVENT_MOUSE_DOWN) {
            *got = event;
            found++;
        }
    return found;
}

class Sdl2Output : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(startVideo(), 0) << platformError(); }
    void TearDown() override {
        setOutputScaling(1, 0);
        stopPlatform();
    }

    // every pixel of the output: the frame's, scaled, where the box is; black elsewhere
    static void expectShown(const Shown &s, int frameW, int frameH, int bytesPerPixel) {
        expectShownIn(s, fitFrame(s.w, s.h, frameW, frameH), bytesPerPixel);
    }

    static void expectShownIn(const Shown &s, const Letterbox &box, int bytesPerPixel) {
        int wrong = 0;
        for (int y = 0; y < s.h && wrong < 5; y++)
            for (int x = 0; x < s.w && wrong < 5; x++) {
                bool inside = x >= box.x && y >= box.y && x < box.x + box.w && y < box.y + box.h;
                uint32_t want = inside ? shownAt((x - box.x) / box.scale, (y - box.y) / box.scale, bytesPerPixel) : 0;
                if (!near(s.at(x, y), want, bytesPerPixel == 2 ? 1 : 0)) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " of " << s.w << "x" << s.h
                                  << " is " << std::hex << s.at(x, y) << " not " << want;
                    wrong++;
                }
            }
    }
};

TEST_F(Sdl2Output, ShowsTheFrameScaledOnBlackInEachDepth) {
    for (int bytes : {2, 3}) {
        SCOPED_TRACE(bytes * 8);
        // a fresh window each time: a window keeps the size the player gave it
        stopPlatform();
        ASSERT_EQ(startVideo(), 0) << platformError();
        ASSERT_EQ(openOutput(320, 240, bytes * 8, 0), 0) << platformError();
        TestFrame t = makeFrame(320, 240, bytes);
        presentFrame(&t.frame);
        Shown s = readOutput();
        ASSERT_EQ(s.w, 320);
        expectShown(s, 320, 240, bytes);
        // the player makes the window larger: three times, bars left and right
        SDL_SetWindowSize(outputWindow(), 1100, 720);
        drainEvents();
        presentFrame(&t.frame);
        s = readOutput();
        ASSERT_EQ(s.w, 1100);
        expectShown(s, 320, 240, bytes);
    }
}

TEST_F(Sdl2Output, FullScreenAndBackGivesTheWindowItsSize) {
    ASSERT_EQ(openOutput(320, 240, 16, 0), 0) << platformError();
    SDL_SetWindowSize(outputWindow(), 700, 500);
    drainEvents();
    ASSERT_EQ(canOpenOutput(640, 480, 16, 1), 1);
    ASSERT_EQ(openOutput(640, 480, 16, 1), 0) << platformError();
    EXPECT_TRUE(SDL_GetWindowFlags(outputWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    TestFrame big = makeFrame(640, 480, 2);
    presentFrame(&big.frame);
    expectShown(readOutput(), 640, 480, 2);

    ASSERT_EQ(openOutput(320, 240, 16, 0), 0) << platformError();
    int w = 0, h = 0;
    SDL_GetWindowSize(outputWindow(), &w, &h);
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 500);
    EXPECT_FALSE(SDL_GetWindowFlags(outputWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(Sdl2Output, StartedFullScreenTheWindowTakesTheFrameSize) {
    ASSERT_EQ(openOutput(640, 480, 16, 1), 0) << platformError();
    ASSERT_EQ(openOutput(320, 240, 16, 0), 0) << platformError();
    int w = 0, h = 0;
    SDL_GetWindowSize(outputWindow(), &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
}

TEST_F(Sdl2Output, ClicksArriveInFramePixels) {
    ASSERT_EQ(openOutput(320, 240, 16, 0), 0) << platformError();
    SDL_SetWindowSize(outputWindow(), 1280, 720);
    drainEvents();
    struct Click {
        int x, y, button;
        int fx, fy, gameButton;
    };
    const Click clicks[] = {
        {160, 0, SDL_BUTTON_LEFT, 0, 0, 1},
        {640, 360, SDL_BUTTON_RIGHT, 160, 120, 3},
        {20, 700, SDL_BUTTON_MIDDLE, 0, 233, 2},
        {1279, 5, SDL_BUTTON_X1, 319, 1, 6},
    };
    for (const Click &c : clicks) {
        InputEvent got = {};
        ASSERT_EQ(clickThrough(c.x, c.y, c.button, &got), 1);
        EXPECT_EQ(got.button, c.gameButton);
        EXPECT_EQ(got.x, c.fx);
        EXPECT_EQ(got.y, c.fy);
    }
}

TEST_F(Sdl2Output, ScalesFramesForTheGame) {
    EXPECT_EQ(canScaleFrames(), 1);
    // a doubled window of the small frame: the backend doubles, not the game
    setOutputScaling(2, 0);
    ASSERT_EQ(openOutput(320, 240, 16, 0), 0) << platformError();
    int w = 0, h = 0;
    SDL_GetWindowSize(outputWindow(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    TestFrame t = makeFrame(320, 240, 2);
    presentFrame(&t.frame);
    Shown s = readOutput();
    ASSERT_EQ(s.w, 640);
    expectShown(s, 320, 240, 2);
    // and a click counts in doubled pixels, as on SDL 1.2's doubled output, so recordings agree
    InputEvent click = {};
    ASSERT_EQ(clickThrough(201, 101, SDL_BUTTON_LEFT, &click), 1);
    EXPECT_EQ(click.x, 200);
    EXPECT_EQ(click.y, 100);

    // filling: no whole multiple, the shape kept, bars black
    setOutputScaling(1, 1);
    SDL_SetWindowSize(outputWindow(), 1100, 700);
    drainEvents();
    presentFrame(&t.frame);
    s = readOutput();
    ASSERT_EQ(s.w, 1100);
    ASSERT_EQ(s.h, 700);
    for (int y : {0, 350, 699}) {
        EXPECT_EQ(s.at(82, y), 0u) << y;
        EXPECT_EQ(s.at(1016, y), 0u) << y;
    }
    // the middle of the picture's first and last columns, on its middle row
    EXPECT_TRUE(near(s.at(84, 351), shownAt(0, 120, 2), 1)) << std::hex << s.at(84, 351);
    EXPECT_TRUE(near(s.at(1014, 351), shownAt(319, 120, 2), 1)) << std::hex << s.at(1014, 351);
}

TEST_F(Sdl2Output, FullScreenStaysWithinTheLaunchersDisplaySize) {
    // a handheld whose desktop mode is larger than its panel says so through its launcher
    stopPlatform();
    setenv("DISPLAY_WIDTH", "640", 1);
    setenv("DISPLAY_HEIGHT", "480", 1);
    int started = startVideo();
    unsetenv("DISPLAY_WIDTH");
    unsetenv("DISPLAY_HEIGHT");
    ASSERT_EQ(started, 0) << platformError();
    ASSERT_EQ(openOutput(320, 240, 16, 1), 0) << platformError();
    TestFrame t = makeFrame(320, 240, 2);
    presentFrame(&t.frame);
    Shown s = readOutput();
    ASSERT_GT(s.w, 640) << "the dummy desktop is larger than the panel";
    Letterbox box = fitFrame(640, 480, 320, 240);
    box.x += (s.w - 640) / 2;
    box.y += (s.h - 480) / 2;
    expectShownIn(s, box, 2);
}

TEST_F(Sdl2Output, RefusesDepthsItCannotShow) {
    EXPECT_NE(openOutput(320, 240, 8, 0), 0);
    EXPECT_EQ(canOpenOutput(320, 240, 8, 0), 0);
    EXPECT_EQ(canOpenOutput(320, 240, 24, 0), 1);
}

}  // namespace
