#include "portmath.h"

#include <cmath>

// pi/2 split in two: the first has 33 significant bits, so n * HALF_PI_HIGH is exact and
// x - n * pi/2 keeps its precision for the arguments of a few hundred radians the tools use
static const double HALF_PI_HIGH = 1.57079632673412561417e+00;
static const double HALF_PI_LOW = 6.07710050650619224932e-11;
static const double LN2 = 0.693147180559945309417;
static const double LOG2_E = 1.44269504088896340736;

// Taylor series on |r| <= pi/4: the terms left out are below 1e-17
static double sinNear0(double r) {
    double r2 = r * r, term = r, sum = r;
    for (int k = 2; k <= 20; k += 2) {
        term = -term * r2 / (k * (k + 1));
        sum += term;
    }
    return sum;
}

static double cosNear0(double r) {
    double r2 = r * r, term = 1, sum = 1;
    for (int k = 1; k <= 19; k += 2) {
        term = -term * r2 / (k * (k + 1));
        sum += term;
    }
    return sum;
}

// sin (quarter 0) or cos (quarter 1) of x: x = n * pi/2 + r, and the quarter turns n pick the
// series and the sign
static double sinOrCos(double x, int quarter) {
    double n = std::nearbyint(x / HALF_PI_HIGH);
    double r = (x - n * HALF_PI_HIGH) - n * HALF_PI_LOW;
    long turn = (static_cast<long>(std::fmod(n, 4.0)) + 4 + quarter) % 4;
    double v = turn % 2 ? cosNear0(r) : sinNear0(r);
    return turn >= 2 ? -v : v;
}

double portableSin(double x) { return sinOrCos(x, 0); }

double portableCos(double x) { return sinOrCos(x, 1); }

double portableTan(double x) { return portableSin(x) / portableCos(x); }

// 2^x = 2^n * e^(f ln 2) with 0 <= f < 1; the series of e^y for y < ln 2 ends below 1e-18
double portableExp2(double x) {
    if (x < -1100) return 0;
    if (x > 1100) return HUGE_VAL;
    double n = std::floor(x);
    double y = (x - n) * LN2, term = 1, sum = 1;
    for (int k = 1; k <= 18; k++) {
        term = term * y / k;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(n));
}

double portableExp(double x) { return portableExp2(x * LOG2_E); }

// x = m * 2^e with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.18
double portableLog2(double x) {
    int e;
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752440) {
        m *= 2;
        e--;
    }
    double s = (m - 1) / (m + 1), s2 = s * s, power = s, sum = 0;
    for (int k = 1; k <= 25; k += 2) {
        sum += power / k;
        power *= s2;
    }
    return e + 2 * sum / LN2;
}

double portablePow(double base, double exponent) { return portableExp2(exponent * portableLog2(base)); }

double portableTanh(double x) {
    if (x > 20) return 1;
    if (x < -20) return -1;
    double e = portableExp(2 * x);
    return (e - 1) / (e + 1);
}
