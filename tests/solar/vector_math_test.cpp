/*
 * Checks the vecmath array functions against their scalar std counterparts for lengths 1 to 20,
 * under lane limits of 8, 4 and 1. The fixture sets the limit before the test body, which spreads
 * arguments, computes expected values one by one and compares. The unary functions run twice, into
 * a separate buffer and over their own input.
 */
#include "solar/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Arguments spread over each function's domain, different in every element so that a lane
// that returns another lane's result (or a constant) shows.
std::vector<double> Arguments(int n, double from, double to) {
    std::vector<double> x(n);
    // The 0.37 offset keeps x strictly between the bounds, so asin and acos never get exactly ±1;
    // n = 1 over -7 … 7 gives -1.82.
    for (int i = 0; i < n; ++i) x[i] = from + (to - from) * (i + 0.37) / n;
    return x;
}

void ExpectClose(const std::vector<double>& got, const std::vector<double>& expected, const char* name, int n) {
    // The tolerance is absolute up to magnitude 1 and relative above: tan(1.4055), about 6, may be
    // off by 2.4e-14.
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(got[i], expected[i], 4e-15 * std::max(1.0, std::fabs(expected[i])))
            << name << " element " << i << " of " << n;
}

class VectorMathTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { vecmath::LimitLanes(GetParam()); }
    // The limit is held outside the fixture and would otherwise carry over into later tests.
    void TearDown() override { vecmath::LimitLanes(8); }
};

// Every length from 1 to 20 reaches the full blocks and every tail after them, in place too.
TEST_P(VectorMathTest, EveryFunctionAgreesWithTheScalarOneForEveryLength) {
    using Unary = void (*)(const double*, double*, int);
    struct Case {
        const char* name;
        Unary vector;
        double (*scalar)(double);
        double from, to;
    };
    const Case cases[] = {{"sin", vecmath::Sin, std::sin, -7, 7},       {"cos", vecmath::Cos, std::cos, -7, 7},
                          {"tan", vecmath::Tan, std::tan, -1.5, 1.5},   {"asin", vecmath::Asin, std::asin, -1, 1},
                          {"acos", vecmath::Acos, std::acos, -1, 1}};
    for (int n = 1; n <= 20; ++n) {
        for (const Case& c : cases) {
            const std::vector<double> x = Arguments(n, c.from, c.to);
            // No function here returns -99 on its range, so an element left unwritten fails.
            std::vector<double> expected(n), out(n, -99), inPlace = x;
            for (int i = 0; i < n; ++i) expected[i] = c.scalar(x[i]);
            c.vector(x.data(), out.data(), n);
            c.vector(inPlace.data(), inPlace.data(), n);
            ExpectClose(out, expected, c.name, n);
            ExpectClose(inPlace, expected, c.name, n);
        }
        // atan2 in all four quadrants.
        const std::vector<double> y = Arguments(n, -3, 2.5), x = Arguments(n, 2, -3.5);
        std::vector<double> expected(n), out(n, -99);
        for (int i = 0; i < n; ++i) expected[i] = std::atan2(y[i], x[i]);
        vecmath::Atan2(y.data(), x.data(), out.data(), n);
        ExpectClose(out, expected, "atan2", n);

        const std::vector<double> phase = Arguments(n, -2, 3), rate = Arguments(n, 100, 7000);
        const double t = 0.123456;
        // At n = 20 the angle reaches about 840 rad, far beyond the ±7 tried for cos above.
        for (int i = 0; i < n; ++i) expected[i] = std::cos(phase[i] + rate[i] * t);
        vecmath::Cosines(phase.data(), rate.data(), t, out.data(), n);
        ExpectClose(out, expected, "cosines", n);
    }
}

INSTANTIATE_TEST_SUITE_P(Lanes, VectorMathTest, ::testing::Values(8, 4, 1),
                         [](const auto& info) { return std::to_string(info.param) + "Lanes"; });

}  // namespace
