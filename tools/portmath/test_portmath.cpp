// The elementary functions of the asset tools against the C library's over the ranges the
// synthesizers and the picture tools use: a few units in the last place at most, so the sounds
// and pictures stay what they were.
#include "portmath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Function {
    const char *name;
    double (*portable)(double);
    double (*reference)(double);
    double from, to;  // the arguments tried, evenly spaced
    double tolerance; // relative, or absolute near zero
};

double powOfThree(double x) { return portablePow(3.0, x); }
double referencePowOfThree(double x) { return std::pow(3.0, x); }
double powOfArgument(double x) { return portablePow(x, 0.37); }
double referencePowOfArgument(double x) { return std::pow(x, 0.37); }

TEST(PortableMath, MatchesTheCLibraryOverTheToolsRanges) {
    static const Function functions[] = {
        {"sin", portableSin, [](double x) { return std::sin(x); }, -400, 400, 1e-14},
        {"cos", portableCos, [](double x) { return std::cos(x); }, -400, 400, 1e-14},
        {"tan", portableTan, [](double x) { return std::tan(x); }, -1.5, 1.5, 1e-14},
        {"exp2", portableExp2, [](double x) { return std::exp2(x); }, -60, 60, 1e-15},
        {"exp", portableExp, [](double x) { return std::exp(x); }, -40, 40, 1e-14},
        {"log2", portableLog2, [](double x) { return std::log2(x); }, 1e-6, 5e4, 1e-15},
        {"tanh", portableTanh, [](double x) { return std::tanh(x); }, -25, 25, 1e-14},
        {"pow(3, x)", powOfThree, referencePowOfThree, -20, 20, 1e-14},
        {"pow(x, 0.37)", powOfArgument, referencePowOfArgument, 1e-3, 1e3, 1e-14},
    };
    const int steps = 20011;
    for (const Function &f : functions) {
        double worst = 0, worstAt = 0;
        for (int i = 0; i <= steps; i++) {
            double x = f.from + (f.to - f.from) * i / steps;
            double want = f.reference(x), got = f.portable(x);
            double error = std::fabs(got - want) / std::fmax(std::fabs(want), 1.0);
            if (error > worst) {
                worst = error;
                worstAt = x;
            }
        }
        EXPECT_LE(worst, f.tolerance) << f.name << " is off by " << worst << " at " << worstAt;
    }
}

TEST(PortableMath, ExactAtTheLandmarks) {
    EXPECT_EQ(portableSin(0), 0);
    EXPECT_EQ(portableCos(0), 1);
    EXPECT_EQ(portableExp2(10), 1024);
    EXPECT_EQ(portableExp2(-3), 0.125);
    EXPECT_EQ(portableLog2(1), 0);
    EXPECT_EQ(portableLog2(1024), 10);
    EXPECT_EQ(portableTanh(30), 1);
    EXPECT_EQ(portableTanh(-30), -1);
    EXPECT_EQ(portableExp2(-2000), 0);
}

}  // namespace
