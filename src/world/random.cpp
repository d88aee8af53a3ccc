// An additive lagged Fibonacci generator, x[i] = x[i-3] + x[i-31], seeded by a Lehmer generator
// and run 310 draws ahead: glibc's random() with its default table of 31 words.
#include "world/random.h"

#include <cstdint>

enum { DEGREE = 31, SEPARATION = 3, WARM_UP = 10 * DEGREE };

static uint32_t table[DEGREE];
static int front = SEPARATION;
static int rear = 0;
static bool seeded = false;

static int draw() {
    uint32_t value = table[front] += table[rear];
    front = (front + 1) % DEGREE;
    rear = (rear + 1) % DEGREE;
    return static_cast<int>(value >> 1);
}

void seedRandom(unsigned seed) {
    if (seed == 0) seed = 1;
    int32_t word = static_cast<int32_t>(seed);
    table[0] = seed;
    // 16807 * word mod (2^31 - 1), split (Schrage) so that no product overflows
    for (int i = 1; i < DEGREE; i++) {
        int64_t hi = word / 127773, lo = word % 127773;
        word = static_cast<int32_t>(16807 * lo - 2836 * hi);
        if (word < 0) word += 2147483647;
        table[i] = static_cast<uint32_t>(word);
    }
    front = SEPARATION;
    rear = 0;
    for (int i = 0; i < WARM_UP; i++) draw();
    seeded = true;
}

int nextRandom() {
    // an unseeded C library starts as if seeded with 1
    if (!seeded) seedRandom(1);
    return draw();
}
