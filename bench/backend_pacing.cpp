// The backends side by side: a paced run of frames with a few milliseconds of work, each frame
// presented through the platform layer and paced by the game's wait, once on this build's
// backend and once on the other build's, in alternating blocks run as child processes so both
// meet the same machine. Printed: each backend's CPU time, its share of frames whose wait ended
// within 1 ms of the deadline, and what presenting one frame costs against a memcpy of it.
#include "backend_pacing.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/fps.h"
#include "platform/platform.h"

namespace {

enum { BLOCK_FRAMES = 120, ROUNDS = 5, WORK_MICROS = 3000, FRAME_W = 640, FRAME_H = 480,
       PRESENT_SAMPLES = 201 };

double cpuNow() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

double threadCpuNow() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

double wallNow() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void work() {
    double end = threadCpuNow() + WORK_MICROS * 1e-6;
    while (threadCpuNow() < end) {
    }
}

int framesWithin = 0;

void measuredWait(uint32_t until, uint32_t floor) {
    sleepThenPoll(until, floor);
    framesWithin += platformTicks() - until <= 1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One block in this process: the paced frames, then the cost of presenting against memcpy.
int runBlock() {
    if (startVideo() != 0 || openOutput(FRAME_W, FRAME_H, 16, 0) != 0) {
        std::fprintf(stderr, "bench_pacing: no output: %s\n", platformError());
        return 1;
    }
    std::vector<uint8_t> pixels(FRAME_W * FRAME_H * 2), copy(pixels.size());
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<uint8_t>(i * 37 >> 3);
    Frame frame = {pixels.data(), FRAME_W, FRAME_H, FRAME_W * 2, 2};
    PacingClock clock = *currentPacingClock();
    clock.waitUntil = measuredWait;
    setPacingClock(&clock);
    double start = cpuNow();
    initFPS();
    for (int i = 0; i < BLOCK_FRAMES; i++) {
        work();
        presentFrame(&frame);
        InputEvent e;
        while (pollPlatformEvent(&e)) {
        }
        controlFPS();
    }
    double cpu = cpuNow() - start;
    setPacingClock(nullptr);

    std::vector<double> present, memcopy;
    for (int i = 0; i < PRESENT_SAMPLES; i++) {
        pixels[i] ^= 1;  // a frame that changed, as every frame of play does
        double t0 = wallNow();
        presentFrame(&frame);
        double t1 = wallNow();
        std::memcpy(copy.data(), pixels.data(), pixels.size());
        double t2 = wallNow();
        present.push_back(t1 - t0);
        memcopy.push_back(t2 - t1);
    }
    std::printf("block %s %.6f %d %d %.3f %.3f\n", GLUMP_BACKEND_NAME, cpu, framesWithin,
                BLOCK_FRAMES, median(present) * 1e6, median(memcopy) * 1e6);
    stopPlatform();
    return 0;
}

struct Backend {
    std::string name;
    std::string binary;
    double cpu = 0;
    int within = 0, frames = 0;
    std::vector<double> presentMicros, memcpyMicros;
};

bool runChild(Backend *b) {
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + b->binary + "' --block";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char name[32];
    double cpu, present, copy;
    int within, frames;
    bool ok = std::fscanf(p, "block %31s %lf %d %d %lf %lf", name, &cpu, &within, &frames,
                          &present, &copy) == 6;
    ok = pclose(p) == 0 && ok;
    if (!ok) return false;
    b->name = name;
    b->cpu += cpu;
    b->within += within;
    b->frames += frames;
    b->presentMicros.push_back(present);
    b->memcpyMicros.push_back(copy);
    return true;
}

std::string selfPath() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = 0;
    return path;
}

}  // namespace

int runBackendBlock(int argc, char **argv) {
    if (argc < 2 || std::strcmp(argv[1], "--block") != 0) return -1;
    return runBlock();
}

void printBackendTable() {
    std::vector<Backend> backends(1);
    backends[0].binary = selfPath();
    const char *other = GLUMP_OTHER_BENCH;
    if (other[0] && access(other, X_OK) == 0) {
        backends.emplace_back();
        backends[1].binary = other;
    }
    for (int r = 0; r < ROUNDS; r++)
        for (Backend &b : backends)
            if (!runChild(&b)) {
                std::printf("\nBackends: %s did not run\n", b.binary.c_str());
                return;
            }
    std::sort(backends.begin(), backends.end(),
              [](const Backend &a, const Backend &b) { return a.name > b.name; });
    std::printf("\nBackends: %d paced frames of 640 x 480 at 16 bits, each with %d ms of work, "
                "presented and paced by the game's wait\n", ROUNDS * BLOCK_FRAMES,
                WORK_MICROS / 1000);
    std::printf("  %-8s %9s %12s %14s %12s %10s\n", "", "CPU", "within 1 ms", "present", "memcpy",
                "present/memcpy");
    for (const Backend &b : backends) {
        double present = median(b.presentMicros), copy = median(b.memcpyMicros);
        std::printf("  %-8s %7.2f s %11.1f%% %11.1f us %9.1f us %9.1f x\n", b.name.c_str(), b.cpu,
                    100.0 * b.within / b.frames, present, copy, present / copy);
    }
    if (backends.size() < 2) {
        std::printf("  (the other backend's build has no bench_pacing: build both to compare)\n");
        return;
    }
    const Backend &sdl12 = backends[0].name == "sdl12" ? backends[0] : backends[1];
    const Backend &sdl2 = backends[0].name == "sdl12" ? backends[1] : backends[0];
    double ratio = median(sdl2.presentMicros) / median(sdl2.memcpyMicros);
    // punctuality within one frame in a hundred, which a busy machine moves either way
    bool punctual = sdl2.within * 100 >= sdl12.within * 100 - sdl12.frames;
    std::printf("  goal: SDL2's CPU at most 1.2 x SDL 1.2's (%.2f x), as many frames on time "
                "(%d / %d): %s\n", sdl2.cpu / sdl12.cpu, sdl2.within, sdl12.within,
                sdl2.cpu <= 1.2 * sdl12.cpu && punctual ? "met" : "MISSED");
    std::printf("  goal: an SDL2 frame presented at most 3 x a memcpy of it (%.1f x): %s\n", ratio,
                ratio <= 3 ? "met" : "MISSED");
}
