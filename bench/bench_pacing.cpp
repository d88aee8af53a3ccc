// Frame pacing's wait side by side with a pure busy poll of the tick counter: one paced loop
// of 600 frames with a few milliseconds of work each, on each wait, in alternating blocks so a
// change in the machine's load strikes both alike. Printed: the process CPU time each wait's
// frames took, and the share of frames whose wait ended within 1 ms of its deadline tick.
// Then the two backends side by side (backend_pacing.cpp).
// Run from the build folder (make bench): bench/bench_pacing
#include "platform/platform.h"
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/fps.h"
#include "backend_pacing.h"

namespace {

enum { FRAMES = 600, BLOCK = 60, WORK_MICROS = 3000 };

// the wait the game used to make: the tick counter read over and over until the deadline
void busyPoll(uint32_t until, uint32_t floor) {
    for (;;) {
        uint32_t t = platformTicks();
        if (t >= until || t < floor) return;
    }
}

struct Waiting {
    const char *name;
    void (*wait)(uint32_t until, uint32_t floor);
    double cpuSeconds;      // the whole process, work and waits
    double waitCpuSeconds;  // inside the pacing alone
    std::vector<uint32_t> lateness;  // ticks past the deadline at which each wait ended
};

Waiting *current;

void measuredWait(uint32_t until, uint32_t floor) {
    current->wait(until, floor);
    current->lateness.push_back(platformTicks() - until);
}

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

// a frame's own work: a fixed amount of processor time, however long the machine makes it last
void work() {
    double end = threadCpuNow() + WORK_MICROS * 1e-6;
    while (threadCpuNow() < end) {
    }
}

void runBlock(Waiting *w, const PacingClock *base) {
    PacingClock clock = *base;
    clock.waitUntil = measuredWait;
    current = w;
    setPacingClock(&clock);
    double start = cpuNow();
    initFPS();
    for (int i = 0; i < BLOCK; i++) {
        work();
        double waitStart = threadCpuNow();
        controlFPS();
        w->waitCpuSeconds += threadCpuNow() - waitStart;
    }
    w->cpuSeconds += cpuNow() - start;
    setPacingClock(nullptr);
}

int countWithin(const std::vector<uint32_t> &lateness, uint32_t ticks) {
    int n = 0;
    for (uint32_t l : lateness) n += l <= ticks;
    return n;
}

}  // namespace

int main(int argc, char **argv) {
    int block = runBackendBlock(argc, argv);
    if (block >= 0) return block;
    if (startVideo() != 0) return 1;
    setPacingClock(nullptr);
    const PacingClock *game = currentPacingClock();
    Waiting waits[] = {{"busy poll of the tick counter", busyPoll, 0, 0, {}},
                       {"the game's wait (sleep, then poll)", sleepThenPoll, 0, 0, {}}};
    for (int done = 0; done < FRAMES; done += BLOCK)
        for (Waiting &w : waits) runBlock(&w, game);

    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("\nFrame pacing: %d frames at 60 a second, each with %d ms of processor work, on "
                "each wait (load average %.1f)\n", FRAMES, WORK_MICROS / 1000, load[0]);
    std::printf("  %-36s %9s %8s %13s %14s %12s\n", "", "CPU", "of busy", "CPU waiting",
                "ended in tick", "within 1 ms");
    for (const Waiting &w : waits)
        std::printf("  %-36s %7.2f s %7.0f%% %11.2f s %13.1f%% %11.1f%%\n", w.name, w.cpuSeconds,
                    100 * w.cpuSeconds / waits[0].cpuSeconds, w.waitCpuSeconds,
                    100.0 * countWithin(w.lateness, 0) / FRAMES,
                    100.0 * countWithin(w.lateness, 1) / FRAMES);
    bool met = waits[1].cpuSeconds <= waits[0].cpuSeconds / 4 &&
               countWithin(waits[1].lateness, 1) >= countWithin(waits[0].lateness, 1);
    std::printf("  goal: at most a quarter of the busy poll's CPU, as many frames on time: %s\n",
                met ? "met" : "MISSED");
    printBackendTable();
    stopPlatform();
    return 0;
}
